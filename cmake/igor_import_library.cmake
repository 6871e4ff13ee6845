# Makes a GNU import library of Igor64.exe from the toolkit's IGOR64.lib (an
# MSVC import library, which GNU ld links without importing anything): the
# names it defines become a .def file for dlltool. Run with cmake -P, given
# NM, DLLTOOL, IGOR_LIB and OUTPUT (the library to write; the .def lies beside it).
cmake_minimum_required(VERSION 3.18)
execute_process(COMMAND ${NM} --defined-only ${IGOR_LIB}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${IGOR_LIB}")
endif()
# Each import member defines the routine's thunk (T NAME) and its import slot
# (I __imp_NAME); the names are those of the thunks.
string(REGEX MATCHALL "\n[0-9a-f]+ T [A-Za-z_][A-Za-z0-9_]*" thunks "\n${symbols}")
set(names "")
foreach(thunk IN LISTS thunks)
  string(REGEX REPLACE ".* T " "" name "${thunk}")
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "${IGOR_LIB} lists no routines")
endif()
list(JOIN names "\n  " exports)
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(definition ${folder}/Igor64.def)
file(WRITE ${definition} "LIBRARY Igor64.exe\nEXPORTS\n  ${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${definition} --dllname Igor64.exe
  --output-lib ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
