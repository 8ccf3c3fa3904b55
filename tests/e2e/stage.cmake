# Installs the build tree BUILD_DIR into STAGE, emptied first so that no
# file of an earlier install stays behind.
#   cmake -DBUILD_DIR=<build> -DSTAGE=<folder> -P stage.cmake
if(NOT BUILD_DIR OR NOT STAGE)
    message(FATAL_ERROR "BUILD_DIR and STAGE must be given")
endif()
file(REMOVE_RECURSE ${STAGE})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "installing ${BUILD_DIR} into ${STAGE} failed")
endif()
