// Sounds and music by name, textures of the resource list, friends and posts, and the stage
// map currently loaded; one program-wide g_Resource.
#pragma once

#include "engine/ref.h"

class CResource : public eng::Ref {
public:
    CResource();
    ~CResource() override;
};

extern CResource g_Resource;
