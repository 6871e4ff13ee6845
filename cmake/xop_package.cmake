# The folder a user copies into "Igor Extensions (64-bit)": Vardex64.xop, a
# short text on installing and using it, and the licence notices of Vardex
# and of everything linked into the module (libxml2, and on Windows the
# MinGW-w64 runtime and GCC's runtime libraries), taken from the sources the
# build unpacked and from the Debian packages that hold the runtime.
#   target vardex_xop_package: ${CMAKE_BINARY_DIR}/Vardex64
set(VARDEX_PACKAGE_DIR ${CMAKE_BINARY_DIR}/${VARDEX_XOP_NAME})

# scripts/build-libxml2.sh unpacks the source package beside the prefix it
# installs into; the macOS recipe keeps the same layout.
set(libxml2_copyright ${VARDEX_LIBXML2_PREFIX}/../libxml2-source/Copyright)
set(notices "${PROJECT_SOURCE_DIR}/LICENSE=Vardex.txt" "${libxml2_copyright}=libxml2.txt")
if(WIN32 AND NOT MSVC)
  # Debian's copyright files of the packages whose static libraries the
  # module links: mingw-w64-x86-64-dev (the C runtime and winpthreads),
  # gcc-mingw-w64-base for g++-mingw-w64-x86-64-posix (libgcc, libstdc++).
  list(APPEND notices
    "/usr/share/doc/mingw-w64-x86-64-dev/copyright=mingw-w64-runtime.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright=gcc-runtime.txt")
endif()

set(copy_notices "")
set(notice_files "")
foreach(notice IN LISTS notices)
  string(REPLACE "=" ";" parts "${notice}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "The licence notice ${from} is missing: it goes beside the module "
                        "as licences/${to} (run `make windows-deps` for libxml2's)")
  endif()
  list(APPEND copy_notices COMMAND ${CMAKE_COMMAND} -E copy ${from} ${VARDEX_PACKAGE_DIR}/licences/${to})
  list(APPEND notice_files ${from})
endforeach()

if(APPLE)
  set(copy_module COMMAND ${CMAKE_COMMAND} -E copy_directory $<TARGET_BUNDLE_DIR:vardex_xop>
                   ${VARDEX_PACKAGE_DIR}/${VARDEX_XOP_NAME}.xop)
else()
  # The build keeps its debugging information; the copy a user installs does
  # without it.
  set(copy_module COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vardex_xop> ${VARDEX_PACKAGE_DIR}/)
  if(CMAKE_STRIP)
    list(APPEND copy_module
      COMMAND ${CMAKE_STRIP} --strip-debug ${VARDEX_PACKAGE_DIR}/${VARDEX_XOP_NAME}.xop)
  endif()
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt.in ${CMAKE_BINARY_DIR}/INSTALL.txt @ONLY)

add_custom_target(vardex_xop_package ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VARDEX_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARDEX_PACKAGE_DIR}/licences
  ${copy_module}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/INSTALL.txt ${VARDEX_PACKAGE_DIR}/
  ${copy_notices}
  DEPENDS vardex_xop ${notice_files}
  COMMENT "Gathering ${VARDEX_XOP_NAME}.xop, INSTALL.txt and the licence notices into ${VARDEX_PACKAGE_DIR}"
  VERBATIM)
