// What the generator writes besides pixels: atlas packing and property lists, skeleton files.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace artgen {

struct Placed {
    const PictureEntry* frame = nullptr;
    int x = 0, y = 0;
};

// Shelf packing, tallest first, rows of at most maxWidth (wider frames get their own row);
// fills width and height of the page.
std::vector<Placed> packAtlas(const AtlasEntry& atlas, int maxWidth, int& width, int& height);

// Property list in the atlas format our engine reads (format 2, nothing trimmed or turned).
std::string plistText(const std::string& textureFile, const std::vector<Placed>& placed, int width, int height);

// Our skeleton JSON (documented in engine/skeleton.cpp), with the motion presets as keys.
std::string skeletonJson(const SkeletonEntry& s);
std::string skeletonAtlasText(const SkeletonEntry& s);

}  // namespace artgen
