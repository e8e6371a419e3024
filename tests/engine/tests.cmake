# The engine core builds and runs without SDL (only the desktop backends in engine/sdl use it):
# its test program links the core alone, and no library it loads at run time may be SDL's.
if(TARGET engine_tests)
  add_test(NAME engine_links_no_sdl
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:engine_tests> -P ${CMAKE_CURRENT_LIST_DIR}/No_Sdl.cmake)
endif()
