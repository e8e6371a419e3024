# The bot's sweep over every shipped stage with many seeds: a program of its own, run by ctest
# in Release builds only (under the sanitisers it would take far longer than every other test).
add_executable(board_sweep ${CMAKE_CURRENT_LIST_DIR}/sweep/Board_Sweep.cpp)
target_link_libraries(board_sweep PRIVATE quillon_test_support)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME board_sweep COMMAND board_sweep --seeds 100)
  set_tests_properties(board_sweep PROPERTIES TIMEOUT 3600)
endif()
