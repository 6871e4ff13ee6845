# objdump's description of a PE image (its exports, imports and the DLLs it
# needs), for the scripts that check or read a built .xop under cmake -P.
function(read_pe_dump objdump image result)
  execute_process(COMMAND ${objdump} -p ${image} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${objdump} cannot read ${image}")
  endif()
  set(${result} "${dump}" PARENT_SCOPE)
endfunction()
