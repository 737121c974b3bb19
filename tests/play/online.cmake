# Online play across processes: brickmor-relay and several brickmor programs under Xvfb, each driven
# by its own UI script (online_<scenario>_<player>.txt). The pictures and logs stay in online_<scenario>/.
# The game scenario's walk to the car ends when the seat is within reach ("approach"), not after a count
# of frames, so it holds on a busy machine.
find_program(BRICKMOR_XVFB_RUN xvfb-run)
if(BRICKMOR_XVFB_RUN AND BRICKMOR_PYTHON AND TARGET brickmor-relay)
  add_test(NAME play_online_room
    COMMAND ${BRICKMOR_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/online_play.py --scenario room
            --xvfb-run ${BRICKMOR_XVFB_RUN} --program $<TARGET_FILE:brickmor>
            --relay $<TARGET_FILE:brickmor-relay> --keep ${CMAKE_CURRENT_BINARY_DIR}/online_room)
  set_tests_properties(play_online_room PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  add_test(NAME play_online_game
    COMMAND ${BRICKMOR_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/online_play.py --scenario game
            --xvfb-run ${BRICKMOR_XVFB_RUN} --program $<TARGET_FILE:brickmor>
            --relay $<TARGET_FILE:brickmor-relay> --keep ${CMAKE_CURRENT_BINARY_DIR}/online_game)
  set_tests_properties(play_online_game PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
