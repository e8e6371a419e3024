// The runtime steps skeletons, so the engine tests link the skeleton module, whose drawing and
// queries are written on another branch. These weak stand-ins let the tests link meanwhile; once
// skeleton_draw.cpp is in the tree this file compiles to nothing.
#if !__has_include("engine/skeleton_draw.cpp")
#include "engine/skeleton.h"

namespace eng {

__attribute__((weak)) std::string Skeleton::describe() const { return Node::describe(); }
__attribute__((weak)) void Skeleton::draw(Renderer&, const Affine&) const {}
__attribute__((weak)) float Skeleton::duration(const std::string&) const { return 0; }
__attribute__((weak)) bool Skeleton::hasAnimation(const std::string&) const { return false; }

}  // namespace eng
#endif
