# The art tests read the manifest with the generator's own reader.
if(TARGET tools_tests AND TARGET quillon_artmanifest)
  target_link_libraries(tools_tests PRIVATE quillon_artmanifest)
endif()
# They also play the generated sounds through SDL2_mixer.
if(TARGET tools_tests)
  target_link_libraries(tools_tests PRIVATE PkgConfig::SDL2)
endif()

# The shipped stage files must be exactly what the stage tool makes from its recipes.
if(TARGET stagegen)
  add_test(NAME stagegen_check COMMAND stagegen --check ${PROJECT_SOURCE_DIR}/assets/Images)
  set_tests_properties(stagegen_check PROPERTIES TIMEOUT 120)
  # The check writes 1305 files through the syncing writer; memory-backed storage keeps it quick.
  if(IS_DIRECTORY /dev/shm)
    set_tests_properties(stagegen_check PROPERTIES ENVIRONMENT "TMPDIR=/dev/shm")
  endif()
endif()

# The difficulty report's reader, figures and plot, and the committed report itself.
if(TARGET tools_tests AND TARGET quillon_stagegen)
  target_link_libraries(tools_tests PRIVATE quillon_stagegen)
endif()
