# Checks a Windows .xop the way Igor and a user's machine will meet it: it
# exports XOPMain alone, imports the Handle routines from Igor64.exe, and
# depends on no DLL but Igor64.exe and Windows' own. Run with cmake -P, given
# OBJDUMP and XOP.
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/read_pe_dump.cmake)
read_pe_dump(${OBJDUMP} ${XOP} dump)

# objdump lists each export under "[Ordinal/Name Pointer] Table" as
# "[   n] NAME".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([^\n]*\\[ *[0-9]+\\] [^\n]+\n)*)" table "${dump}")
string(REGEX MATCHALL "\\] [^\n]+" exports "${CMAKE_MATCH_1}")
if(NOT exports STREQUAL "] XOPMain")
  message(FATAL_ERROR "${XOP} must export XOPMain alone; it exports: ${exports}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" libraries "${dump}")
# bcrypt.dll (Windows since Vista) gives libxml2 2.15 the random seed of its
# hash tables.
set(windows_libraries
  kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll comdlg32.dll version.dll
  msvcrt.dll ws2_32.dll bcrypt.dll)
foreach(entry IN LISTS libraries)
  string(REPLACE "DLL Name: " "" library "${entry}")
  string(TOLOWER "${library}" library)
  if(library STREQUAL "igor64.exe")
    set(imports_igor TRUE)
  elseif(NOT library IN_LIST windows_libraries AND NOT library MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${XOP} depends on ${library}, which neither Windows nor Igor provides")
  endif()
endforeach()
if(NOT imports_igor)
  message(FATAL_ERROR "${XOP} imports nothing from Igor64.exe")
endif()

# The routines imported from Igor64.exe follow its "DLL Name" line up to the
# next blank line.
string(REGEX MATCH "DLL Name: Igor64.exe\n([^\n]+\n)+" igor_imports "${dump}")
foreach(routine NewHandle GetHandleSize SetHandleSize DisposeHandle)
  if(NOT igor_imports MATCHES "[ \t]${routine}\n")
    message(FATAL_ERROR "${XOP} does not import ${routine} from Igor64.exe")
  endif()
endforeach()
message(STATUS "${XOP}: exports XOPMain alone; imports from Igor64.exe and Windows only")
