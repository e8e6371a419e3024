# Core tests: engine placeholders while parts of the engine are still missing on this branch.
include(${CMAKE_CURRENT_LIST_DIR}/link_stubs/Link_Stubs.cmake)
if(TARGET core_tests)
  quillon_add_link_stubs(core_tests)
endif()
