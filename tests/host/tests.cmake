# The headless host prints the splash, then the title.
add_test(NAME host_headless_run
  COMMAND quillon --headless --frames 120 --save-dir ${CMAKE_BINARY_DIR}/test-save/host_headless_run)
set_tests_properties(host_headless_run PROPERTIES
  PASS_REGULAR_EXPRESSION "scene Scene_Splash at frame 0[^~]*scene Scene_Title at frame 6[0-9]"
  TIMEOUT 60)

# The stand-in host activity's tests drive it directly; the desktop backends (window, software
# and OpenGL ES renderers, sound) and the host program itself are tested too.
if(TARGET host_tests)
  # The shaping tests draw glyphs with FreeType themselves, to compare with the raster's.
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  target_link_libraries(host_tests PRIVATE quillon_stand_in_host quillon_engine_sdl quillon_engine_gles quillon_screen_check
    quillon_text_check PkgConfig::FREETYPE)
  add_dependencies(host_tests quillon)
  # The leak check against a loaded library's thread-local blocks (sanitized builds only).
  if(QUILLON_SANITIZED)
    add_library(quillon_tls_module MODULE ${CMAKE_CURRENT_LIST_DIR}/tls_module/Tls_Module.cpp)
    add_dependencies(host_tests quillon_tls_module)
    target_compile_definitions(host_tests PRIVATE QUILLON_TLS_MODULE="$<TARGET_FILE:quillon_tls_module>")
  endif()
  # The renderer parity over the host's screens runs beside the rest, one test per set of screens.
  set_tests_properties(host_tests PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;GTEST_FILTER=-*Render_Parity*")
  function(render_parity name filter)
    add_test(NAME render_parity_${name} COMMAND host_tests --gtest_brief=1 --gtest_filter=${filter})
    set_tests_properties(render_parity_${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 600)
  endfunction()
  render_parity(stage_one Render_Parity.*)
  foreach(entry launch stages event editor)
    render_parity(tour_${entry} Tours/Render_Parity_Tour.*/${entry})
  endforeach()
endif()

# The headless host goes from the title into stage 1 and plays it with scripted touches, on a
# first run's save folder, from a fixed start time so its board and its win are the same on every run.
add_test(NAME host_plays_stage_one_fresh_save
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/test-save/host_plays_stage_one)
set_tests_properties(host_plays_stage_one_fresh_save PROPERTIES FIXTURES_SETUP host_stage_one_save)
add_test(NAME host_plays_stage_one
  COMMAND quillon --headless --frames 4000 --start-time 1798761600
          --save-dir ${CMAKE_BINARY_DIR}/test-save/host_plays_stage_one
          --script ${CMAKE_SOURCE_DIR}/tests/fixtures/host/play_stage_one.txt)
set_tests_properties(host_plays_stage_one PROPERTIES
  PASS_REGULAR_EXPRESSION "scene Scene_Main at frame [0-9]+[^~]*scene Scene_Stage at frame [0-9]+[^~]*Scene_Stage::On_Start[^~]*SaveJNI 1 "
  FIXTURES_REQUIRED host_stage_one_save
  TIMEOUT 60)

# The screen tour through the real host and the generated art, one test per entry point, each
# on a fresh save folder. A screen that asks for a frame, atlas, texture, skeleton, sound or
# text that is not there, for a sound or music the mixer cannot load or start, that cannot be
# reached, or that does not read (the screen check, host/Screen_Check.h, and the text check,
# host/Text_Check.h: a letter its language's font lacks), fails it by name.
# Each screen's picture and node tree are left in build/tour/ENTRY/ to look at (the tour
# removes its earlier ones).
#
# quillon_tour_test(ENTRY LANGUAGE) adds the tour of ENTRY played in LANGUAGE (a device language
# code: en, ko, zh-rTW, ...): a first run on a save folder of its own takes its language from the
# device. English is tour_ENTRY with pictures in build/tour/; any other is tour_ENTRY_LANGUAGE
# with pictures in build/tour-LANGUAGE/.
function(quillon_tour_test entry language)
  if(language STREQUAL "en")
    set(name tour_${entry})
    set(shots ${CMAKE_BINARY_DIR}/tour)
  else()
    set(name tour_${entry}_${language})
    set(shots ${CMAKE_BINARY_DIR}/tour-${language})
  endif()
  set(save ${CMAKE_BINARY_DIR}/test-save/${name})
  add_test(NAME ${name}_fresh_save COMMAND ${CMAKE_COMMAND} -E rm -rf ${save})
  set_tests_properties(${name}_fresh_save PROPERTIES FIXTURES_SETUP ${name}_save)
  set(extra)
  if(entry STREQUAL "event")
    # An event runs only when the remote configuration says so: the stand-in server's reply.
    set(extra --config ${CMAKE_SOURCE_DIR}/tests/fixtures/host/event_config.txt)
  elseif(entry STREQUAL "social")
    set(extra --host-profile signed-in)
  endif()
  add_test(NAME ${name}
    COMMAND quillon --tour ${entry} --language ${language} --start-time 1798761600 ${extra}
            --save-dir ${save} --screenshot ${shots})
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "tour ${entry}: [0-9]+ screens, 0 problems"
    FAIL_REGULAR_EXPRESSION "NOT REACHED|: missing |: cannot (load|play) |: text "
    FIXTURES_REQUIRED ${name}_save
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    # Every screen is drawn and checked text by text: a Debug build on a busy machine takes minutes.
    TIMEOUT 600)
endfunction()
foreach(entry launch social stages event editor)
  quillon_tour_test(${entry} en)
endforeach()
# Every screen a player reads again in each other language of the game; a Korean first run
# shows the two terms boxes before the title, with their agree buttons.
# They check what is drawn, not memory: the optimised build runs every language, the sanitized one
# only the languages whose screens differ most (terms boxes, CJK, shaped scripts), which keeps it quick.
if(QUILLON_SANITIZED)
  set(TOUR_LANGUAGES ko ja th hi)
else()
  set(TOUR_LANGUAGES ko ja fr ru pt de es th it in vi zh-rCN zh-rTW hi tr)
endif()
foreach(language ${TOUR_LANGUAGES})
  foreach(entry launch social stages event)
    quillon_tour_test(${entry} ${language})
  endforeach()
endforeach()
# The stage the editor tour saved into its save folder, played from there: its board shows the edit.
set_tests_properties(tour_editor PROPERTIES FIXTURES_SETUP tour_edited_maps)
add_test(NAME tour_edited
  COMMAND quillon --tour edited --edited-maps --start-time 1798761600
          --save-dir ${CMAKE_BINARY_DIR}/test-save/tour_editor --screenshot ${CMAKE_BINARY_DIR}/tour)
set_tests_properties(tour_edited PROPERTIES
  PASS_REGULAR_EXPRESSION "tour edited: [0-9]+ screens, 0 problems"
  FAIL_REGULAR_EXPRESSION "NOT REACHED|: missing |: cannot (load|play) |: text "
  FIXTURES_REQUIRED "tour_editor_save;tour_edited_maps"
  ENVIRONMENT "SDL_AUDIODRIVER=dummy"
  TIMEOUT 600)

# The editor opened from the host, in a window or headless, has every atlas it draws from.
add_test(NAME host_editor_has_its_art
  COMMAND quillon --headless --editor --frames 5 --save-dir ${CMAKE_BINARY_DIR}/test-save/host_editor_has_its_art)
set_tests_properties(host_editor_has_its_art PROPERTIES
  PASS_REGULAR_EXPRESSION "stopped after 5 frames in Scene_Make"
  FAIL_REGULAR_EXPRESSION "===>> missing "
  TIMEOUT 60)

# A short run of the whole-game kill loop (tools/kill_loop.sh runs the long one): the headless
# game killed at thirty random moments while it buys, plays and saves, and nothing lost.
if(TARGET killloop)
  add_test(NAME host_kill_loop COMMAND killloop --kills 30)
  set_tests_properties(host_kill_loop PROPERTIES TIMEOUT 120)
endif()
