# Online play across processes: brickmor-relay and several brickmor programs under Xvfb, each driven
# by its own UI script (online_<scenario>_<player>.txt). The pictures and logs stay in online_<scenario>/.
# The game scenario's walks, aims and waits go by what the players see, places and game time, not by
# frames or the way a player faced at the start.
find_program(BRICKMOR_XVFB_RUN xvfb-run)
if(BRICKMOR_XVFB_RUN AND BRICKMOR_PYTHON AND TARGET brickmor-relay)
  foreach(scenario room game)
    add_test(NAME play_online_${scenario}
      COMMAND ${BRICKMOR_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/online_play.py --scenario ${scenario}
              --xvfb-run ${BRICKMOR_XVFB_RUN} --program $<TARGET_FILE:brickmor>
              --relay $<TARGET_FILE:brickmor-relay> --keep ${CMAKE_CURRENT_BINARY_DIR}/online_${scenario})
    set_tests_properties(play_online_${scenario} PROPERTIES
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  endforeach()
  # Three programs for one to two minutes: started first, so it does not end the run alone.
  set_tests_properties(play_online_game PROPERTIES COST 1000 TIMEOUT 420)
endif()
