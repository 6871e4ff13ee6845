# The real XOP, built with WaveMetrics' XOP Toolkit (8.01) given as
# VARDEX_XOP_TOOLKIT_DIR, its XOPSupport folder. The toolkit is licensed to
# Igor users and is never copied into the repository: everything here reads it
# where it lies, and what its build needs beside it (two small shims, the
# import library of Igor64.exe for MinGW) is made in the build folder.
#
# Three ways to build, as XOP developers do:
#   Windows, MSVC x64          XOPSupport from the toolkit's sources, IGOR64.lib
#   Windows, MinGW-w64         the same sources; an import library made with
#                              dlltool from the names IGOR64.lib lists, since GNU
#                              ld links IGOR64.lib itself without importing anything
#   macOS, Xcode's clang       a Vardex64.xop bundle (Info.plist, the Rez-compiled
#                              resources, the exports list, Carbon, the project's libxml2)
# Each produces Vardex64.xop (the module's own sources with the toolkit's
# headers in place of src/host/XOP.h, and XOPSupport's entry protocol in place
# of src/host/entry_protocol.cpp), exporting XOPMain alone.

set(VARDEX_TOOLKIT ${VARDEX_XOP_TOOLKIT_DIR})
if(NOT EXISTS ${VARDEX_TOOLKIT}/XOPStandardHeaders.h)
  message(FATAL_ERROR "VARDEX_XOP_TOOLKIT_DIR (${VARDEX_TOOLKIT}) holds no XOPStandardHeaders.h: "
                      "give the toolkit's XOPSupport folder")
endif()
if(NOT WIN32 AND NOT APPLE)
  message(FATAL_ERROR "The XOP Toolkit builds XOPs for Windows and macOS only: on Linux, "
                      "cross-build with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake")
endif()
set(VARDEX_XOP_NAME Vardex64)

# ---- Shims, in the build folder ---------------------------------------------
# The module includes "host/XOP.h"; here that is the toolkit's standard header.
# The toolkit spells <Windows.h> with a capital W, which MinGW's headers on a
# case-sensitive file system do not.
set(VARDEX_TOOLKIT_SHIMS ${CMAKE_BINARY_DIR}/toolkit-shims)
file(WRITE ${VARDEX_TOOLKIT_SHIMS}/host/XOP.h "#include \"XOPStandardHeaders.h\"\n")
# The second shim sits in a folder of its own, for code that includes the
# toolkit's headers but not the module's.
set(VARDEX_TOOLKIT_SHIMS_WINDOWS ${CMAKE_BINARY_DIR}/toolkit-shims-windows)
if(WIN32 AND NOT CMAKE_HOST_WIN32)
  file(WRITE ${VARDEX_TOOLKIT_SHIMS_WINDOWS}/Windows.h "#include <windows.h>\n")
endif()

# ---- XOPSupport, from the toolkit's own sources -----------------------------
# The C files are those the toolkit's own project builds for this system:
# VC/XOPSupport.vcxproj on Windows, the Xcode project's Sources on macOS.
if(WIN32)
  file(STRINGS ${VARDEX_TOOLKIT}/VC/XOPSupport.vcxproj project_lines REGEX "ClCompile Include=")
  set(source_pattern "ClCompile Include=\"[.][.][\\\\/]([A-Za-z]+[.]c)\"")
else()
  file(STRINGS ${VARDEX_TOOLKIT}/Xcode/XOPSupport.xcodeproj/project.pbxproj project_lines
       REGEX "[.]c in Sources")
  set(source_pattern "([A-Za-z]+[.]c) in Sources")
endif()
set(XOPSUPPORT_SOURCES "")
foreach(line IN LISTS project_lines)
  if(line MATCHES "${source_pattern}")
    list(APPEND XOPSUPPORT_SOURCES ${VARDEX_TOOLKIT}/${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES XOPSUPPORT_SOURCES)
if(NOT XOPSUPPORT_SOURCES)
  message(FATAL_ERROR "found no XOPSupport sources in the toolkit's project files")
endif()

add_library(XOPSupport STATIC ${XOPSUPPORT_SOURCES})
target_include_directories(XOPSupport BEFORE PUBLIC ${VARDEX_TOOLKIT_SHIMS} ${VARDEX_TOOLKIT_SHIMS_WINDOWS})
target_include_directories(XOPSupport SYSTEM PUBLIC ${VARDEX_TOOLKIT})
# The toolkit's code is not ours to warn about.
if(MSVC)
  target_compile_options(XOPSupport PRIVATE /w)
  target_compile_definitions(XOPSupport PRIVATE _CRT_SECURE_NO_WARNINGS)
else()
  target_compile_options(XOPSupport PRIVATE -w)
endif()

# ---- What the module imports from Igor ---------------------------------------
# On Windows an XOP imports a few routines from Igor64.exe (the Handle routines
# among them). MSVC links the toolkit's IGOR64.lib; GNU ld needs an import
# library of its own format, made at build time from the names IGOR64.lib lists.
if(WIN32 AND MSVC)
  add_library(igor64_imports INTERFACE)
  target_link_libraries(igor64_imports INTERFACE ${VARDEX_TOOLKIT}/IGOR64.lib)
elseif(WIN32)
  find_program(VARDEX_MINGW_NM ${VARDEX_MINGW_TARGET}-nm REQUIRED)
  find_program(VARDEX_MINGW_DLLTOOL ${VARDEX_MINGW_TARGET}-dlltool REQUIRED)
  set(igor64_import_library ${CMAKE_BINARY_DIR}/toolkit-imports/libigor64.a)
  add_custom_command(
    OUTPUT ${igor64_import_library}
    COMMAND ${CMAKE_COMMAND} -DNM=${VARDEX_MINGW_NM} -DDLLTOOL=${VARDEX_MINGW_DLLTOOL}
      -DIGOR_LIB=${VARDEX_TOOLKIT}/IGOR64.lib -DOUTPUT=${igor64_import_library}
      -P ${PROJECT_SOURCE_DIR}/cmake/igor_import_library.cmake
    DEPENDS ${VARDEX_TOOLKIT}/IGOR64.lib ${PROJECT_SOURCE_DIR}/cmake/igor_import_library.cmake
    COMMENT "Making the import library of Igor64.exe from the names IGOR64.lib lists")
  add_custom_target(igor64_import_library DEPENDS ${igor64_import_library})
  add_library(igor64_imports INTERFACE)
  add_dependencies(igor64_imports igor64_import_library)
  target_link_libraries(igor64_imports INTERFACE ${igor64_import_library})
endif()

# ---- The module ----------------------------------------------------------------
file(GLOB_RECURSE VARDEX_XOP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(FILTER VARDEX_XOP_SOURCES EXCLUDE REGEX "/tools/")
list(FILTER VARDEX_XOP_SOURCES EXCLUDE REGEX "/host/entry_protocol[.]cpp$")
keep_sources_of_this_system(VARDEX_XOP_SOURCES)

add_library(vardex_xop MODULE ${VARDEX_XOP_SOURCES})
target_include_directories(vardex_xop PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vardex_xop PRIVATE XOPSupport)
set_target_properties(vardex_xop PROPERTIES
  OUTPUT_NAME ${VARDEX_XOP_NAME} PREFIX "" SUFFIX ".xop"
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${VARDEX_OUTPUT_DIR})
add_dependencies(vardex_xop vardex_igor_resources)

if(WIN32)
  # libxml2 is linked in statically (vardex_libxml2, as the stand-in build
  # links it); version.dll serves XOPSupport's version reading and
  # comdlg32.dll its file dialogs. MinGW's runtime is linked in too, so the
  # .xop needs nothing beside Windows and Igor.
  target_link_libraries(vardex_xop PRIVATE vardex_libxml2 igor64_imports version comdlg32)
  if(NOT MSVC)
    target_link_options(vardex_xop PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
  # The stand-in host reads a module's functions from the resource
  # description beside it.
  add_dependencies(vardex_xop vardex_rsrc)
  add_custom_command(TARGET vardex_xop POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${VARDEX_OUTPUT_DIR}/vardex.rsrc
      ${VARDEX_OUTPUT_DIR}/${VARDEX_XOP_NAME}.rsrc)
  # XOPI, XOPF and STR# 1100, written from the function and error tables.
  enable_language(RC)
  target_sources(vardex_xop PRIVATE ${VARDEX_RESOURCES_DIR}/vardex.rc)
  set_source_files_properties(${VARDEX_RESOURCES_DIR}/vardex.rc PROPERTIES GENERATED TRUE)
  # Exports XOPMain alone, imports from Igor64.exe, depends on Windows and
  # Igor only: checked on every build of it.
  add_custom_command(TARGET vardex_xop POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DXOP=$<TARGET_FILE:vardex_xop>
      -P ${PROJECT_SOURCE_DIR}/cmake/check_xop_image.cmake
    COMMENT "Checking the exports and imports of ${VARDEX_XOP_NAME}.xop")
else()
  # The macOS bundle, as the toolkit lays one out: Contents/MacOS/Vardex64,
  # Contents/Info.plist, Contents/Resources/Vardex64.rsrc (the Rez-compiled
  # resources). Written with care from the toolkit's documented layout; it
  # has not been built on this project's machines, which have no Xcode.
  set_target_properties(vardex_xop PROPERTIES
    BUNDLE TRUE BUNDLE_EXTENSION xop SUFFIX ""
    MACOSX_BUNDLE_INFO_PLIST ${VARDEX_RESOURCES_DIR}/Info.plist
    OSX_ARCHITECTURES "arm64;x86_64")
  find_library(CARBON_FRAMEWORK Carbon REQUIRED)
  find_library(COCOA_FRAMEWORK Cocoa REQUIRED)
  target_link_libraries(vardex_xop PRIVATE vardex_libxml2 ${CARBON_FRAMEWORK} ${COCOA_FRAMEWORK})
  target_compile_definitions(XOPSupport PUBLIC TARGET_OS_MAC)
  set(exports_list ${CMAKE_BINARY_DIR}/toolkit-shims/exports.exp)
  file(WRITE ${exports_list} "_XOPMain\n")
  target_link_options(vardex_xop PRIVATE -Wl,-exported_symbols_list,${exports_list})
  find_program(VARDEX_REZ Rez REQUIRED)
  set(rez_output ${CMAKE_BINARY_DIR}/toolkit-resources/${VARDEX_XOP_NAME}.rsrc)
  add_custom_command(
    OUTPUT ${rez_output}
    COMMAND ${VARDEX_REZ} -useDF -arch arm64 -arch x86_64 -isysroot ${CMAKE_OSX_SYSROOT}
      -i ${VARDEX_TOOLKIT} -o ${rez_output} ${VARDEX_RESOURCES_DIR}/vardex.r
    DEPENDS vardex_igor_resources ${VARDEX_RESOURCES_DIR}/vardex.r
    COMMENT "Compiling the Igor resources with Rez")
  target_sources(vardex_xop PRIVATE ${rez_output})
  set_source_files_properties(${rez_output} PROPERTIES GENERATED TRUE
    MACOSX_PACKAGE_LOCATION Resources)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/xop_package.cmake)
