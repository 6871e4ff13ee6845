# Where a piece differs by system it has one file per system, named NAME_posix.cpp
# (Linux and macOS) and NAME_windows.cpp, and a test NAME_posix_test.cpp and
# NAME_windows_test.cpp. keep_sources_of_this_system(LIST) drops the other
# system's files from the list variable LIST.
function(keep_sources_of_this_system list)
  if(WIN32)
    set(other "_posix(_test)?\\.cpp$")
  else()
    set(other "_windows(_test)?\\.cpp$")
  endif()
  set(sources ${${list}})
  list(FILTER sources EXCLUDE REGEX ${other})
  set(${list} ${sources} PARENT_SCOPE)
endfunction()
