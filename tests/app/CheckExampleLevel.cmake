# cmake -DTOOL=<brickmor-example-level> -DDATA=<saves/data/ExampleSave.json> -DOUT=<scratch file> -P ...
# Fails when a data builder (the example level's unless -DBUILDER names another) no longer gives
# exactly the data file the game loads.
if(NOT DEFINED BUILDER)
  set(BUILDER tools/ExampleLevel.cpp)
endif()
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BUILDER} failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${DATA}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${DATA} is not what ${BUILDER} builds: run its tool")
endif()
