// "Resource.txt", the list of the textures the effects cut their animations from, read as the
// title's loading step reads it. "sheet_a.png" and "sheet_b.png" exist beside it.
//
// Checked after every input: only entries 0 to 2 ever give a texture, and only for a plain file
// name within its field, never an absolute path or one that climbs out of the folder.
#include <cstring>

#include "CResource.h"
#include "Fuzz_Core.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    static const bool pictures = [] {
        fuzz::Write_Tiny_Png("sheet_a.png");
        fuzz::Write_Tiny_Png("sheet_b.png");
        return true;
    }();
    (void)pictures;
    fuzz::Write("Resource.txt", data, size);
    g_Resource.Init_Resource();
    eng::rt().platform().clearMessages();
    for (int i = -1; i <= CResource::TEXTURE_SLOTS + 1; ++i) {
        const eng::Texture* t = g_Resource.Get_Texture(i);
        if (!t) continue;
        FUZZ_CHECK(i >= 0 && i < CResource::TEXTURE_SLOTS);
        const std::string& name = t->key();
        FUZZ_CHECK(!name.empty() && name.size() < sizeof(File_Name::Name));
        FUZZ_CHECK(name[0] != '/' && name.find("..") == std::string::npos);
    }
    g_Resource.Remove_All();
    eng::rt().audio().clearEvents();  // the list's step preloads the sounds
    return 0;
}
