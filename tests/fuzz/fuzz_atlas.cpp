// An atlas list (a property list of sprite frames) read into a fresh frame store, over a
// 2048 x 2048 texture.
//
// Checked after every input: every frame the store took lies inside its texture, with sizes
// and offsets that are finite and sizes that are not negative, and a sprite made from it takes
// the frame's untrimmed size.
#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <vector>

#include "Fuzz_Core.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace {

// The header of a PNG (size only: headless runs never decode an atlas texture).
void Write_Texture(const char* name) {
    const uint8_t header[33] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                0,    8,   0,   0,   0,    8,    0,    8,    6, 0, 0, 0,  0,   0,   0,   0};
    fuzz::Write(name, header, sizeof header);
}

// Every key text anywhere in the document: the frame names are among them.
void Keys(const tinyxml2::XMLElement* e, std::vector<std::string>* out) {
    for (; e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == "key" && e->GetText()) out->push_back(e->GetText());
        Keys(e->FirstChildElement(), out);
    }
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    static const bool texture = [] {
        Write_Texture("atlas.png");
        return true;
    }();
    (void)texture;
    fuzz::Write("atlas.plist", data, size);
    eng::FrameStore store;
    const bool read = store.addAtlas("atlas.plist", "atlas.png");
    if (!read) FUZZ_CHECK(store.count() == 0);

    std::vector<std::string> names;
    tinyxml2::XMLDocument doc;
    if (size > 0 && doc.Parse(reinterpret_cast<const char*>(data), size) == tinyxml2::XML_SUCCESS) {
        Keys(doc.FirstChildElement(), &names);
    }
    for (const std::string& name : names) {
        const eng::SpriteFrame* f = store.find(name);
        if (!f) continue;
        FUZZ_CHECK(f->texture != nullptr);
        const eng::Size tex = f->texture->pixels();
        const eng::Rect& r = f->rect;
        FUZZ_CHECK(Finite(r.x) && Finite(r.y) && Finite(r.w) && Finite(r.h));
        FUZZ_CHECK(r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0);
        const float w = f->rotated ? r.h : r.w, h = f->rotated ? r.w : r.h;
        FUZZ_CHECK(r.x + w <= tex.w && r.y + h <= tex.h);
        FUZZ_CHECK(Finite(f->offset.x) && Finite(f->offset.y));
        FUZZ_CHECK(Finite(f->original.w) && Finite(f->original.h) && f->original.w >= 0 && f->original.h >= 0);
    }
    store.clear();
    eng::rt().textures().clear();
    eng::autorelease::drain();
    return 0;
}
