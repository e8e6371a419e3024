# Heap allocations per frame, counted by the benchmarks' counting allocator: a program of its
# own, since that allocator replaces operator new for the whole program.
if(TARGET quillon_engine_sdl)
  add_executable(alloc_tests ${CMAKE_CURRENT_LIST_DIR}/frame_allocs_test.cpp ${PROJECT_SOURCE_DIR}/bench/Alloc_Count.cpp)
  target_include_directories(alloc_tests PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(alloc_tests PRIVATE quillon_test_support quillon_engine_sdl GTest::gtest_main)
  add_test(NAME alloc_tests COMMAND alloc_tests --gtest_brief=1)
  set_tests_properties(alloc_tests PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
