# Igor's resources for the module, written by the resource writer
# (src/tools/write_resources.cpp) from the function and error tables: the
# Windows .rc, the macOS .r for Rez and the bundle's Info.plist. Here the .rc
# is also compiled with MinGW's windres and linked into a DLL that holds
# nothing but the resources, which a test reads back the way Igor reads a
# module's; the Windows build compiles the same .rc into the module itself.
set(VARDEX_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
set(VARDEX_IGOR_RESOURCES
  ${VARDEX_RESOURCES_DIR}/vardex.rc ${VARDEX_RESOURCES_DIR}/vardex.r ${VARDEX_RESOURCES_DIR}/Info.plist)
set(VARDEX_RESOURCE_DLL ${VARDEX_RESOURCES_DIR}/vardex_resources.dll)

add_custom_command(
  OUTPUT ${VARDEX_IGOR_RESOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARDEX_RESOURCES_DIR}
  COMMAND vardex_resources --bundle-version ${PROJECT_VERSION} ${VARDEX_IGOR_RESOURCES}
  DEPENDS vardex_resources
  COMMENT "Writing the module's resources for Igor on Windows and macOS")

find_program(VARDEX_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(VARDEX_MINGW_LD x86_64-w64-mingw32-ld REQUIRED)
# windres preprocesses the .rc with a C compiler: this build's own, since
# MinGW's need not be installed for it.
add_custom_command(
  OUTPUT ${VARDEX_RESOURCE_DLL}
  COMMAND ${VARDEX_WINDRES} --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E
    --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
    ${VARDEX_RESOURCES_DIR}/vardex.rc -O coff -o ${VARDEX_RESOURCES_DIR}/vardex_rc.o
  # No entry point: the DLL holds data only.
  COMMAND ${VARDEX_MINGW_LD} -shared -e 0 -o ${VARDEX_RESOURCE_DLL} ${VARDEX_RESOURCES_DIR}/vardex_rc.o
  DEPENDS ${VARDEX_RESOURCES_DIR}/vardex.rc
  COMMENT "Compiling the Windows resources into ${VARDEX_RESOURCE_DLL}")
add_custom_target(vardex_igor_resources ALL DEPENDS ${VARDEX_IGOR_RESOURCES} ${VARDEX_RESOURCE_DLL})
