# The utility's own help: TIPSMITH.DAT beside the executable, compiled at
# build time from data/tipsmith_help.txt by the utility's own compiler (run
# in a scratch directory, so the build directory's name never has to pass
# through PATH=).
set(TIPSMITH_OWN_HELP_SOURCE ${PROJECT_SOURCE_DIR}/data/tipsmith_help.txt)
set(TIPSMITH_OWN_HELP ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/TIPSMITH.DAT)
set(TIPSMITH_OWN_HELP_WORK ${CMAKE_CURRENT_BINARY_DIR}/own_help)
add_custom_command(
    OUTPUT ${TIPSMITH_OWN_HELP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TIPSMITH_OWN_HELP_WORK}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TIPSMITH_OWN_HELP_WORK}
    COMMAND ${CMAKE_COMMAND} -E copy ${TIPSMITH_OWN_HELP_SOURCE} ${TIPSMITH_OWN_HELP_WORK}/HELP.TXT
    COMMAND ${CMAKE_COMMAND} -E chdir ${TIPSMITH_OWN_HELP_WORK} $<TARGET_FILE:tipsmith> compile
    COMMAND ${CMAKE_COMMAND} -E copy ${TIPSMITH_OWN_HELP_WORK}/HELP.DAT ${TIPSMITH_OWN_HELP}
    DEPENDS tipsmith ${TIPSMITH_OWN_HELP_SOURCE}
    COMMENT "Compiling TIPSMITH.DAT"
    VERBATIM)
add_custom_target(own_help ALL DEPENDS ${TIPSMITH_OWN_HELP})
install(FILES ${TIPSMITH_OWN_HELP} DESTINATION ${CMAKE_INSTALL_DATADIR}/tipsmith)
