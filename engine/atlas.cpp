// Sprite frames from property-list atlases.
//
// The frames dictionary maps a frame name to a dictionary in one of two key sets:
//   format 2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" <true/>|<false/>, "sourceSize" "{w,h}"
//   format 3: "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize" (or "spriteSize")
// Rectangles are in texture pixels from the top-left corner; w x h is the size as drawn, also when
// the picture is stored turned. Other keys ("sourceColorRect", "aliases", "metadata", ...) are ignored.
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace eng {

namespace {

using tinyxml2::XMLElement;

// The value element after <key>name</key> in a plist dict, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    for (const XMLElement* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) continue;
        const XMLElement* v = k->NextSiblingElement();
        if (!v) return nullptr;
        const char* t = k->GetText();
        if (t && std::strcmp(t, name) == 0) return v;
        k = v;
    }
    return nullptr;
}

std::string withoutSpaces(const char* s) {
    std::string out;
    for (; s && *s; ++s) {
        if (!std::isspace(static_cast<unsigned char>(*s))) out += *s;
    }
    return out;
}

// Reads exactly `count` finite numbers laid out as `pattern` ("{%f,%f}" or "{{%f,%f},{%f,%f}}").
bool parseNumbers(const XMLElement* e, const char* pattern, int count, float* out) {
    if (!e || std::strcmp(e->Name(), "string") != 0) return false;
    const std::string s = withoutSpaces(e->GetText());
    int used = -1;
    int got = 0;
    if (count == 2) got = std::sscanf(s.c_str(), pattern, &out[0], &out[1], &used);
    if (count == 4) got = std::sscanf(s.c_str(), pattern, &out[0], &out[1], &out[2], &out[3], &used);
    if (got != count || used != static_cast<int>(s.size())) return false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool parseRect(const XMLElement* e, Rect& r) {
    float v[4];
    if (!parseNumbers(e, "{{%f,%f},{%f,%f}}%n", 4, v)) return false;
    r = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool parsePair(const XMLElement* e, float& a, float& b) {
    float v[2];
    if (!parseNumbers(e, "{%f,%f}%n", 2, v)) return false;
    a = v[0];
    b = v[1];
    return true;
}

// An absent flag is false; anything but <true/> or <false/> is an error.
bool parseFlag(const XMLElement* e, bool& flag) {
    flag = false;
    if (!e) return true;
    if (std::strcmp(e->Name(), "true") == 0) {
        flag = true;
        return true;
    }
    return std::strcmp(e->Name(), "false") == 0;
}

bool parseFrame(const XMLElement* d, SpriteFrame& f) {
    if (!d || std::strcmp(d->Name(), "dict") != 0) return false;
    const bool v3 = !dictValue(d, "frame") && dictValue(d, "textureRect");
    const XMLElement* rect = dictValue(d, v3 ? "textureRect" : "frame");
    const XMLElement* offset = dictValue(d, v3 ? "spriteOffset" : "offset");
    const XMLElement* rotated = dictValue(d, v3 ? "textureRotated" : "rotated");
    const XMLElement* source = dictValue(d, v3 ? "spriteSourceSize" : "sourceSize");
    if (v3 && !source) source = dictValue(d, "spriteSize");

    if (!parseRect(rect, f.rect) || !parseFlag(rotated, f.rotated)) return false;
    if (offset && !parsePair(offset, f.offset.x, f.offset.y)) return false;
    if (source) {
        if (!parsePair(source, f.original.w, f.original.h)) return false;
    } else {
        f.original = f.rect.size();
    }
    return f.rect.x >= 0 && f.rect.y >= 0 && f.rect.w >= 0 && f.rect.h >= 0 && f.original.w >= 0 && f.original.h >= 0;
}

// The frame's pixels (turned frames occupy h x w) must lie inside the texture.
bool fitsTexture(const SpriteFrame& f, Size tex) {
    const float w = f.rotated ? f.rect.h : f.rect.w;
    const float h = f.rotated ? f.rect.w : f.rect.h;
    return f.rect.x + w <= tex.w && f.rect.y + h <= tex.h;
}

}  // namespace

bool FrameStore::addAtlas(const std::string& plistFile, const std::string& textureFile) {
    if (hasAtlas(plistFile)) return true;
    auto bytes = rt().files().readAll(plistFile);
    if (!bytes) {
        missing::report("atlas", plistFile);
        return false;
    }
    auto malformed = [&](const char* why) {
        log("===>> engine: atlas \"%s\" is malformed (%s)", plistFile.c_str(), why);
        return false;
    };
    tinyxml2::XMLDocument doc;
    if (bytes->empty() || doc.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size()) != tinyxml2::XML_SUCCESS)
        return malformed("not XML");
    const XMLElement* plist = doc.FirstChildElement("plist");
    const XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const XMLElement* framesDict = root ? dictValue(root, "frames") : nullptr;
    if (!framesDict || std::strcmp(framesDict->Name(), "dict") != 0) return malformed("no frames dictionary");

    std::vector<SpriteFrame> parsed;
    int bad = 0;
    for (const XMLElement* k = framesDict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) {
            ++bad;  // a value without its key
            continue;
        }
        const XMLElement* v = k->NextSiblingElement();
        SpriteFrame f;
        f.name = k->GetText() ? k->GetText() : "";
        if (!v || f.name.empty() || !parseFrame(v, f)) {
            ++bad;
        } else {
            parsed.push_back(std::move(f));
        }
        if (!v) break;
        k = v;
    }
    if (parsed.empty() && bad > 0) return malformed("no readable frame");

    Texture* tex = rt().textures().load(textureFile);
    if (!tex) return false;  // the texture store said why
    size_t good = 0;
    for (SpriteFrame& f : parsed) {
        if (fitsTexture(f, tex->pixels())) {
            ++good;
        } else {
            ++bad;
            f.name.clear();
        }
    }
    if (good == 0 && bad > 0) return malformed("no frame inside the texture");
    if (bad > 0) { log("===>> engine: atlas \"%s\": %d bad frame entries skipped", plistFile.c_str(), bad); }
    for (SpriteFrame& f : parsed) {
        if (f.name.empty()) continue;
        f.texture = tex;
        addFrame(f.name, f);
    }
    atlases_.push_back(plistFile);
    return true;
}
}  // namespace eng
