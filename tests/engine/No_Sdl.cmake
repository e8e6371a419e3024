# cmake -DPROGRAM=path -P No_Sdl.cmake: fails when PROGRAM loads an SDL library, directly or
# through another library.
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAM}
  RESOLVED_DEPENDENCIES_VAR found UNRESOLVED_DEPENDENCIES_VAR unresolved)
list(LENGTH found count)
if(count EQUAL 0)
  message(FATAL_ERROR "no run-time libraries found for ${PROGRAM}")
endif()
set(sdl ${found} ${unresolved})
list(FILTER sdl INCLUDE REGEX "libSDL")
if(sdl)
  message(FATAL_ERROR "${PROGRAM} loads SDL: ${sdl}")
endif()
message(STATUS "${PROGRAM}: ${count} run-time libraries, none of them SDL")
