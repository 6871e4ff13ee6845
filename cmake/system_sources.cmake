# Where a piece differs by system it has one file per system, named NAME_posix.cpp
# (Linux and macOS) and NAME_windows.cpp. keep_sources_of_this_system(LIST)
# drops the other system's files from the list variable LIST.
function(keep_sources_of_this_system list)
  if(WIN32)
    set(other "_posix\\.cpp$")
  else()
    set(other "_windows\\.cpp$")
  endif()
  set(sources ${${list}})
  list(FILTER sources EXCLUDE REGEX ${other})
  set(${list} ${sources} PARENT_SCOPE)
endfunction()
