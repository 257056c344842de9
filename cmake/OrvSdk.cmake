# The plug-in SDK as a library author receives it: the two public include
# folders, installed (component orv_sdk) into include/. The win32 tree also
# installs them into a staging folder of the build and builds runtime-module
# libraries from there in configurations of their own, so that a library of
# ours sees nothing of the host but the installed headers.
include(ExternalProject)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/bridge/include/ ${PROJECT_SOURCE_DIR}/forms/include/
        DESTINATION include COMPONENT orv_sdk FILES_MATCHING PATTERN "*.h")

set(ORV_SDK_STAGING_DIR ${CMAKE_BINARY_DIR}/sdk-staging)
if(WIN32 AND NOT TARGET orv_sdk_staging)
  add_custom_target(orv_sdk_staging
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component orv_sdk
            --prefix ${ORV_SDK_STAGING_DIR}
    COMMENT "Installing the SDK headers into ${ORV_SDK_STAGING_DIR}"
    VERBATIM)
endif()

# orv_sdk_library(NAME SOURCE_DIR dir FILE name [OUTPUT_VARIABLE var])
# Configures and builds the CMake project in SOURCE_DIR apart from this one,
# with the same toolchain and ORV_SDK_INCLUDE_DIR pointing at the staged
# headers. The built library FILE (e.g. hello.ovd) lies in the external
# build folder, whose path goes to OUTPUT_VARIABLE.
function(orv_sdk_library name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;FILE;OUTPUT_VARIABLE" "" ${ARGN})
  set(binary_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-build)
  ExternalProject_Add(${name}
    SOURCE_DIR ${ARG_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DORV_SDK_INCLUDE_DIR=${ORV_SDK_STAGING_DIR}/include
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${binary_dir}/${ARG_FILE}
    DEPENDS orv_sdk_staging)
  if(ARG_OUTPUT_VARIABLE)
    set(${ARG_OUTPUT_VARIABLE} ${binary_dir}/${ARG_FILE} PARENT_SCOPE)
  endif()
endfunction()
