# cmake -DTOOL=<brickmor-example-level> -DDATA=<saves/data/ExampleSave.json> -DOUT=<scratch file> -P ...
# Fails when the example level builder no longer gives exactly the data file the game loads.
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the example level builder failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${DATA}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${DATA} is not what tools/ExampleLevel.cpp builds: run brickmor-example-level")
endif()
