# The headless host prints the splash, then the title.
add_test(NAME host_headless_run
  COMMAND quillon --headless --frames 120 --save-dir ${CMAKE_BINARY_DIR}/test-save/host_headless_run)
set_tests_properties(host_headless_run PROPERTIES
  PASS_REGULAR_EXPRESSION "scene Scene_Splash at frame 0[^~]*scene Scene_Title at frame 6[0-9]"
  TIMEOUT 60)

# The stand-in host activity's tests drive it directly; the desktop backends (window, software
# renderer, sound) and the host program itself are tested too.
if(TARGET host_tests)
  target_link_libraries(host_tests PRIVATE quillon_stand_in_host quillon_engine_sdl)
  add_dependencies(host_tests quillon)
  set_tests_properties(host_tests PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
