// Pictures by name: the widgets' bars are cut from a picture with a texture rectangle.
#pragma once

#include <string>

#include "engine/sprite.h"

// A frame of a loaded atlas when there is one by that name, else the picture file through the
// search paths. Neither: an empty sprite (logged once) that draws nothing.
eng::Sprite* Make_Picture(const std::string& name);

// Shows the part (0, 0, w, h) of the sprite's picture, counted from the picture's own corner
// (a frame's place in its atlas stays). A sprite without a picture is left as it is, so a
// missing picture never turns into a white box.
void Set_Picture_Rect(eng::Sprite* sprite, float w, float h);
