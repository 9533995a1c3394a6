# Every command that building korvel-start runs, as ninja has them: they
# make the programs and parts that Korvel runs with, and compile or link no
# file of the tests or the benchmarks.
execute_process(COMMAND ${NINJA} -C ${BUILD} -t commands korvel-start
  OUTPUT_VARIABLE opdrachten RESULT_VARIABLE uitkomst)
if(NOT uitkomst EQUAL 0)
  message(FATAL_ERROR "ninja cannot list the commands of korvel-start")
endif()
# A path with a blank in it (a clone below "Mijn map") stands in a command
# quoted or with each blank escaped: taken here as the path it is.
string(REPLACE "\\ " " " opdrachten "${opdrachten}")

string(REPLACE "|" ";" nodig "${NODIG}")
foreach(bestand IN LISTS nodig)
  file(RELATIVE_PATH naam ${BUILD} ${bestand})
  string(FIND "${opdrachten}" "-o ${naam} " gelinkt)
  string(FIND "${opdrachten}" "${bestand}" gemaakt)
  if(gelinkt LESS 0 AND gemaakt LESS 0)
    message(FATAL_ERROR "korvel-start does not build ${naam}")
  endif()
endforeach()

foreach(map tests bench)
  foreach(teken "-o ${map}/" "${SOURCE}/${map}/")
    string(FIND "${opdrachten}" "${teken}" plek)
    if(plek GREATER_EQUAL 0)
      string(SUBSTRING "${opdrachten}" ${plek} 120 stuk)
      message(FATAL_ERROR "korvel-start builds a part of the ${map}: ...${stuk}...")
    endif()
  endforeach()
endforeach()
