# The art tests read the manifest with the generator's own reader.
if(TARGET tools_tests AND TARGET quillon_artmanifest)
  target_link_libraries(tools_tests PRIVATE quillon_artmanifest)
endif()
