# The bot's sweep over every shipped stage with many seeds: a program of its own, never part of
# the default test run. Run it from a Release build with
#   cmake --build build-release --target board_sweep_run
# (or board_sweep --seeds N --stage NUMBER ... for a few stages).
add_executable(board_sweep ${CMAKE_CURRENT_LIST_DIR}/sweep/Board_Sweep.cpp)
target_link_libraries(board_sweep PRIVATE quillon_test_support quillon_stagegen)
add_custom_target(board_sweep_run COMMAND board_sweep --seeds 100 DEPENDS board_sweep USES_TERMINAL
                  COMMENT "The bot plays every shipped stage with 100 seeds")

# The difficulty report beside the stage recipes (tools/stagegen/difficulty.csv and .svg): the
# planning bot and the random bot over every shipped stage with 20 seeds. difficulty_check
# plays it all again and fails unless the committed report and plot are what it finds and
# every tuning figure is met.
add_custom_target(difficulty_report COMMAND board_sweep --report ${PROJECT_SOURCE_DIR}/tools/stagegen
                  DEPENDS board_sweep USES_TERMINAL COMMENT "Both bots play every shipped stage with 20 seeds")
add_custom_target(difficulty_check COMMAND board_sweep --check ${PROJECT_SOURCE_DIR}/tools/stagegen
                  DEPENDS board_sweep USES_TERMINAL COMMENT "The committed difficulty report against a fresh run")
