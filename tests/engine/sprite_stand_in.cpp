// The engine library already calls into the sprite module (the runtime owns a texture store,
// skeletons look frames up) before that module exists on every branch. These weak stand-ins let
// the engine tests link meanwhile; the real definitions replace them, and once sprite.cpp is in
// the tree this file compiles to nothing.
#if !__has_include("engine/sprite.cpp")
#include "engine/sprite.h"

namespace eng {

__attribute__((weak)) TextureStore::~TextureStore() = default;
__attribute__((weak)) const SpriteFrame* FrameStore::find(const std::string&) const { return nullptr; }

}  // namespace eng
#endif
