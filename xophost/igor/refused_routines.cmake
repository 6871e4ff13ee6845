# Writes the definitions of the routines a module imports from Igor64.exe that
# the host's Igor64.exe does not answer (igor64_routines.cpp defines those it
# does, each after IGOR_ROUTINE): each stops the program, naming itself. Run
# with cmake -P, given OBJDUMP, XOP (the module), ROUTINES (igor64_routines.cpp)
# and OUTPUT.
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/read_pe_dump.cmake)
read_pe_dump(${OBJDUMP} ${XOP} dump)
# The import table lists, under "DLL Name: Igor64.exe", one routine a line
# ("vma hint name") up to a blank line.
string(REGEX MATCH "DLL Name: Igor64.exe\n[^\n]*\n(([^\n]+\n)+)" section "${dump}")
string(REGEX MATCHALL "[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_][A-Za-z0-9_]*" rows "${CMAKE_MATCH_1}")
file(STRINGS ${ROUTINES} provided REGEX "^IGOR_ROUTINE ")
set(body "// Written by xophost/igor/refused_routines.cmake from the module's import table.\n"
         "extern \"C\" void vardex_refused_igor_routine(const char* name);\n")
foreach(row IN LISTS rows)
  string(REGEX REPLACE ".*[ \t]" "" name "${row}")
  if(NOT provided MATCHES "[ *]${name}\\(")
    string(APPEND body "extern \"C\" __declspec(dllexport) void ${name}() { vardex_refused_igor_routine(\"${name}\"); }\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
