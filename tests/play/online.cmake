# Online play across processes: brickmor-relay and several brickmor programs under Xvfb, each driven
# by its own UI script (online_<scenario>_<player>.txt). The pictures and logs stay in online_<scenario>/.
# The game scenario (online_play.py --scenario game) is run by hand for now: its walks end on what the
# player sees ("approach"), but the guest's first look at the host's build still depends on where its
# character faces, and one run in three looked at another machine.
find_program(BRICKMOR_XVFB_RUN xvfb-run)
if(BRICKMOR_XVFB_RUN AND BRICKMOR_PYTHON AND TARGET brickmor-relay)
  add_test(NAME play_online_room
    COMMAND ${BRICKMOR_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/online_play.py --scenario room
            --xvfb-run ${BRICKMOR_XVFB_RUN} --program $<TARGET_FILE:brickmor>
            --relay $<TARGET_FILE:brickmor-relay> --keep ${CMAKE_CURRENT_BINARY_DIR}/online_room)
  set_tests_properties(play_online_room PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
