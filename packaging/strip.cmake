# Run by CPack on the staged files: strips the program as Debian's own packaging does, which
# also drops the compiler's .comment and .note sections that plain strip keeps.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
    execute_process(
        COMMAND "${CPACK_PURLEX_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT programs)
    message(FATAL_ERROR "No program was staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
