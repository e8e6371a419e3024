/*
 * Lays out atlas frames on a page and writes the text files that describe atlases and skeletons.
 * packAtlas runs first: its placements and page size are what plistText prints, so the image must
 * be painted from the same result. The placements point into the atlas entry's frames, which must
 * stay alive and unmoved until the property list is written. The skeleton writers work straight
 * from a manifest entry, with motion presets expanded into keys on the way.
 */
#include "outputs.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace artgen {

namespace {

constexpr int kPad = 2;  // keeps neighbours out of filtered edges

// Works in one pass over the input, so the ampersands it adds are not escaped a second time: a<b
// becomes a&lt;b.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Puts a backslash before quotes and backslashes. Other bytes, UTF-8 sequences included, go
// through unchanged.
std::string jsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// %g keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and 360.0 as 360.
// The longest result is far shorter than the buffer.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// motionKeys fills this by position, so a change in the order of the fields has to be made in its
// tables too.
struct Key {
    float t;
    float scale, rotation, alpha, x, y;
};

// The preset's keys around the animation's base pose (offset, scale, alpha).
std::vector<Key> motionKeys(const AnimEntry& a) {
    // Times are fractions of the duration and values are relative to the base pose. A two-second
    // pulse at scale 1 gets keys at 0, 1 and 2 with scales 1, 1.15 and 1.
    const float d = a.seconds, s = a.scale, al = a.alpha, x = a.x, y = a.y;
    const std::string& m = a.motion;
    if (m == "pulse") return {{0, s, 0, al, x, y}, {d / 2, s * 1.15f, 0, al, x, y}, {d, s, 0, al, x, y}};
    if (m == "pop")
        return {{0, 0, 0, al, x, y}, {d * 0.4f, s * 1.2f, 0, al, x, y}, {d * 0.7f, s, 0, al, x, y}, {d, s, 0, al, x, y}};
    if (m == "spin") return {{0, s, 0, al, x, y}, {d, s, 360, al, x, y}};
    if (m == "bob") return {{0, s, 0, al, x, y}, {d / 2, s, 0, al, x, y + 12}, {d, s, 0, al, x, y}};
    if (m == "fade") return {{0, s, 0, al, x, y}, {d, s, 0, 0, x, y}};
    if (m == "flash") return {{0, s, 0, al, x, y}, {d / 2, s, 0, al * 0.3f, x, y}, {d, s, 0, al, x, y}};
    if (m == "swing") return {{0, s, 0, al, x, y}, {d / 3, s, -20, al, x, y}, {d * 2 / 3, s, 20, al, x, y}, {d, s, 0, al, x, y}};
    if (m == "grow") return {{0, s * 0.2f, 0, al, x, y}, {d, s, 0, al, x, y}};
    if (m == "hidden") return {{0, s, 0, 0, x, y}};
    // Bursts out and fades away, ending unseen.
    if (m == "popfade")
        return {{0, 0, 0, al, x, y}, {d * 0.35f, s * 1.2f, 0, al, x, y}, {d * 0.6f, s, 0, al, x, y}, {d, s * 1.1f, 0, 0, x, y}};
    // "none" and unknown names end here: one key that holds the base pose throughout.
    return {{0, s, 0, al, x, y}};
}

}  // namespace

std::vector<Placed> packAtlas(const AtlasEntry& atlas, int maxWidth, int& width, int& height) {
    std::vector<const PictureEntry*> order;
    for (const PictureEntry& f : atlas.frames) order.push_back(&f);
    // Tall frames first keeps the rows tight. The stable sort leaves frames of equal height in
    // manifest order, so the same manifest gives the same page.
    std::stable_sort(order.begin(), order.end(), [](const PictureEntry* a, const PictureEntry* b) { return a->h > b->h; });
    std::vector<Placed> placed;
    int x = 0, y = 0, rowH = 0;
    width = 0;
    for (const PictureEntry* f : order) {
        // x already includes the gap after the last frame. With maxWidth 100 and a 50 wide frame
        // placed, x is 52: a 48 wide frame still fits, a 49 wide one starts a new row. The x > 0
        // test lets an over-wide frame stay on the row it has just opened.
        if (x > 0 && x + f->w > maxWidth) {
            y += rowH + kPad;
            x = 0;
            rowH = 0;
        }
        placed.push_back({f, x, y});
        x += f->w + kPad;
        rowH = std::max(rowH, f->h);
        // Takes off the gap after the last frame, so the page ends at the pixels.
        width = std::max(width, x - kPad);
    }
    height = y + rowH;
    // An atlas without frames still gives a 1 x 1 page, never an empty texture.
    width = std::max(width, 1);
    height = std::max(height, 1);
    return placed;
}

std::string plistText(const std::string& textureFile, const std::vector<Placed>& placed, int width, int height) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    // Sorts a copy by name, so the order of the listing does not depend on the packing and the
    // caller's placements stay as they were.
    std::vector<Placed> byName = placed;
    std::sort(byName.begin(), byName.end(), [](const Placed& a, const Placed& b) { return a.frame->name < b.frame->name; });
    for (const Placed& p : byName) {
        const PictureEntry& f = *p.frame;
        o << "    <key>" << xmlEscape(f.name) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << p.x << "," << p.y << "},{" << f.w << "," << f.h << "}}</string>\n"
          << "      <key>offset</key><string>{0,0}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceColorRect</key><string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
          << "      <key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string>\n"
          << "    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>realTextureFileName</key><string>" << xmlEscape(textureFile) << "</string>\n"
      << "    <key>size</key><string>{" << width << "," << height << "}</string>\n"
      << "    <key>textureFileName</key><string>" << xmlEscape(textureFile) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

std::string skeletonJson(const SkeletonEntry& s) {
    std::ostringstream o;
    // The bounds are centred on the origin: a 100 x 60 part gets x -50, y -30, w 100, h 60.
    const float w = static_cast<float>(s.part.w), h = static_cast<float>(s.part.h);
    o << "{\n  \"name\": \"" << jsonEscape(s.name) << "\",\n"
      << "  \"bounds\": {\"x\": " << num(-w / 2) << ", \"y\": " << num(-h / 2) << ", \"w\": " << num(w) << ", \"h\": " << num(h)
      << "},\n"
      << "  \"parts\": [{\"frame\": \"" << jsonEscape(s.part.name) << "\", \"x\": 0, \"y\": 0}],\n"
      << "  \"animations\": {";
    for (size_t i = 0; i < s.anims.size(); ++i) {
        const AnimEntry& a = s.anims[i];
        // The separator goes before each entry but the first, since JSON allows no comma after the
        // last.
        o << (i ? ",\n" : "\n") << "    \"" << jsonEscape(a.name) << "\": {\"duration\": " << num(a.seconds) << ", \"keys\": [";
        std::vector<Key> keys = motionKeys(a);
        for (size_t k = 0; k < keys.size(); ++k) {
            const Key& key = keys[k];
            o << (k ? ", " : "") << "{\"t\": " << num(key.t) << ", \"scale\": " << num(key.scale)
              << ", \"rotation\": " << num(key.rotation) << ", \"alpha\": " << num(key.alpha) << ", \"x\": " << num(key.x)
              << ", \"y\": " << num(key.y) << "}";
        }
        o << "]";
        // Written just for animations with a look; these parts stand in for the skeleton's own
        // while the animation plays.
        if (!a.look.empty()) o << ", \"parts\": [{\"frame\": \"" << jsonEscape(s.lookFrame(a.look)) << "\", \"x\": 0, \"y\": 0}]";
        o << "}";
    }
    o << "\n  }\n}\n";
    return o.str();
}

std::string skeletonAtlasText(const SkeletonEntry& s) {
    return "# " + s.name + ": its part \"" + s.part.name + "\" is a frame of the atlas " + s.atlas + "\n";
}

}  // namespace artgen
