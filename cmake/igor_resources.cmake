# Igor's resources for the module, written by the resource writer
# (src/tools/write_resources.cpp) from the function and error tables: the
# Windows .rc (with the version resource), the macOS .r for Rez and the
# bundle's Info.plist. The .rc is compiled with MinGW's windres: into the
# module itself on Windows, and on Linux into a DLL that holds nothing but the
# resources. Either way a test reads them back out of that DLL
# (VARDEX_RESOURCE_DLL) the way Igor reads a module's.
set(VARDEX_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
set(VARDEX_IGOR_RESOURCES
  ${VARDEX_RESOURCES_DIR}/vardex.rc ${VARDEX_RESOURCES_DIR}/vardex.r ${VARDEX_RESOURCES_DIR}/Info.plist)
set(VARDEX_RESOURCE_OBJECT ${VARDEX_RESOURCES_DIR}/vardex_rc.o)

add_custom_command(
  OUTPUT ${VARDEX_IGOR_RESOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARDEX_RESOURCES_DIR}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vardex_resources> --version ${PROJECT_VERSION} ${VARDEX_IGOR_RESOURCES}
  DEPENDS vardex_resources
  COMMENT "Writing the module's resources for Igor on Windows and macOS")

find_program(VARDEX_WINDRES x86_64-w64-mingw32-windres REQUIRED)
# windres preprocesses the .rc with a C compiler: this build's own, since on
# Linux MinGW's need not be installed for it.
add_custom_command(
  OUTPUT ${VARDEX_RESOURCE_OBJECT}
  COMMAND ${VARDEX_WINDRES} --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E
    --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
    ${VARDEX_RESOURCES_DIR}/vardex.rc -O coff -o ${VARDEX_RESOURCE_OBJECT}
  DEPENDS ${VARDEX_RESOURCES_DIR}/vardex.rc
  COMMENT "Compiling the module's Windows resources")

if(WIN32)
  set(VARDEX_RESOURCE_DLL $<TARGET_FILE:vardex>)
  add_custom_target(vardex_igor_resources ALL DEPENDS ${VARDEX_IGOR_RESOURCES} ${VARDEX_RESOURCE_OBJECT})
  add_dependencies(vardex vardex_igor_resources)
  target_link_libraries(vardex PRIVATE ${VARDEX_RESOURCE_OBJECT})
  set_property(TARGET vardex APPEND PROPERTY LINK_DEPENDS ${VARDEX_RESOURCE_OBJECT})
else()
  set(VARDEX_RESOURCE_DLL ${VARDEX_RESOURCES_DIR}/vardex_resources.dll)
  find_program(VARDEX_MINGW_LD x86_64-w64-mingw32-ld REQUIRED)
  # No entry point: the DLL holds data only.
  add_custom_command(
    OUTPUT ${VARDEX_RESOURCE_DLL}
    COMMAND ${VARDEX_MINGW_LD} -shared -e 0 -o ${VARDEX_RESOURCE_DLL} ${VARDEX_RESOURCE_OBJECT}
    DEPENDS ${VARDEX_RESOURCE_OBJECT}
    COMMENT "Linking the Windows resources into ${VARDEX_RESOURCE_DLL}")
  add_custom_target(vardex_igor_resources ALL DEPENDS ${VARDEX_IGOR_RESOURCES} ${VARDEX_RESOURCE_DLL})
endif()
