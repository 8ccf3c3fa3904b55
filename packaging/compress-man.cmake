# Run by CPack in its staging folder before it packs: Debian packages carry
# their manual pages compressed, with no name or time stamp in the gzip header.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.[0-9]")
list(FILTER files INCLUDE REGEX "/share/man/")
foreach(page IN LISTS files)
    execute_process(COMMAND ${GZIP} -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
