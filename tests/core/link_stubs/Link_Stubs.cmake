# quillon_add_link_stubs(<target>): adds Engine_Link_Stubs.cpp to the target with only the
# placeholders whose real definition no engine source holds yet.
set(QUILLON_LINK_STUBS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(quillon_add_link_stubs target)
  file(GLOB engine_sources ${PROJECT_SOURCE_DIR}/engine/*.cpp)
  set(all "")
  foreach(src ${engine_sources})
    file(READ ${src} text)
    string(APPEND all "${text}")
  endforeach()
  set(checks
    "TextureStore::~TextureStore(" QUILLON_STUB_TEXTURE_STORE
    "Sprite::withFrame(" QUILLON_STUB_SPRITE_WITH_FRAME
    "Skeleton::hasAnimation(" QUILLON_STUB_SKELETON)
  set(defs "")
  list(LENGTH checks n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET checks ${i} needle)
    list(GET checks ${j} def)
    string(FIND "${all}" "${needle}" at)
    if(at EQUAL -1)
      list(APPEND defs ${def})
    endif()
  endforeach()
  if(defs)
    target_sources(${target} PRIVATE ${QUILLON_LINK_STUBS_DIR}/Engine_Link_Stubs.cpp)
    set_source_files_properties(${QUILLON_LINK_STUBS_DIR}/Engine_Link_Stubs.cpp
      TARGET_DIRECTORY ${target} PROPERTIES COMPILE_DEFINITIONS "${defs}")
  endif()
endfunction()
