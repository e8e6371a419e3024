# The bot's sweep over every shipped stage with many seeds: a program of its own, never part of
# the default test run. Run it from a Release build with
#   cmake --build build-release --target board_sweep_run
# (or board_sweep --seeds N --stage NUMBER ... for a few stages).
add_executable(board_sweep ${CMAKE_CURRENT_LIST_DIR}/sweep/Board_Sweep.cpp)
target_link_libraries(board_sweep PRIVATE quillon_test_support)
add_custom_target(board_sweep_run COMMAND board_sweep --seeds 100 DEPENDS board_sweep USES_TERMINAL
                  COMMENT "The bot plays every shipped stage with 100 seeds")
