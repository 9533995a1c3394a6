# Starts the planted program as a test may start a program whose end it
# never reads: its exit code and error output are thrown away. Its report of
# undefined behaviour must still reach the folder of reports.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "KORVEL_UBSAN_MAP=${WORK}" "${PROEF}"
  RESULT_VARIABLE genegeerd OUTPUT_QUIET ERROR_QUIET)
get_filename_component(naam "${PROEF}" NAME)
file(GLOB gevonden "${WORK}/ubsan.${naam}.*")
list(LENGTH gevonden aantal)
if(NOT aantal EQUAL 1)
  message(FATAL_ERROR "Expected one report of ${naam} in ${WORK}, found ${aantal}")
endif()
file(READ "${gevonden}" melding)
if(NOT melding MATCHES "ubsanproef\\.cpp:[0-9]+:[0-9]+: runtime error: [Ss]igned integer overflow")
  message(FATAL_ERROR "The report does not name the overflow and its place:\n${melding}")
endif()
