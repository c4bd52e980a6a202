# The release archive of this build, made by cpack from the install rules:
#   vorndclib-<version>-linux64.tar.gz, vorndclib-<version>-win32.zip, -win64.zip
# each unpacking into one folder of the same name.
math(EXPR vorn_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(vorn_platform win${vorn_bits})
else()
  set(CPACK_GENERATOR TGZ)
  set(vorn_platform linux${vorn_bits})
endif()
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${vorn_platform})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
include(CPack)
