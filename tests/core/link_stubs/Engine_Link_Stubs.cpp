// Placeholders for engine functions that are declared but not yet defined on this branch, so
// the core tests and fuzz targets link. Link_Stubs.cmake compiles each one only while no
// engine source defines it; none of them is used by what these programs test.
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace eng {

#ifdef QUILLON_STUB_TEXTURE_STORE
TextureStore::~TextureStore() {}
#endif

#ifdef QUILLON_STUB_SPRITE_WITH_FRAME
Sprite* Sprite::withFrame(const std::string&) { return nullptr; }
#endif

#ifdef QUILLON_STUB_SKELETON
bool Skeleton::hasAnimation(const std::string&) const { return false; }
float Skeleton::duration(const std::string&) const { return 0; }
void Skeleton::draw(Renderer&, const Affine&) const {}
std::string Skeleton::describe() const { return std::string(); }
#endif

}  // namespace eng
