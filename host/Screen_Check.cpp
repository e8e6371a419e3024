#include "Screen_Check.h"

#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/shape.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {

constexpr int kW = 480, kH = 800;
// Texts are drawn alone on a larger canvas, so that ink running off the screen is seen.
constexpr int kMX = 160, kMY = 240, kCW = kW + 2 * kMX, kCH = kH + 2 * kMY;
constexpr int kSmall = 384;
constexpr float kMin_Contrast = 4.5f;
// Two drawings of a pixel differ when a channel differs by more than this.
constexpr int kSeen = 10;

// ---------------------------------------------------------------- the drawn tree

using Clips = std::vector<std::vector<eng::Rect>>;

struct Item {
    const eng::Node* node;
    eng::Affine world;
    Clips clips;             // every clip around the node, outermost first
    int order;               // place in the drawing order
    const eng::Node* layer;  // the child of the scene's layer the node belongs to
};

// The drawing order of Node::visit and ClipNode::visit, with each node's transform and clips.
void Walk(const eng::Node* n, const eng::Affine& parent, int depth, const eng::Node* layer, Clips& clips,
          std::vector<Item>& out) {
    if (!n->visible()) return;
    const eng::Affine world = parent * n->toParentTransform();
    if (depth == 2) layer = n;
    bool clipped = false;
    if (const auto* clip = dynamic_cast<const eng::ClipNode*>(n)) {
        if (clip->stencil() && !clip->inverted()) {
            const eng::Affine sw = world * clip->stencil()->toParentTransform();
            std::vector<eng::Rect> rects;
            for (const eng::Rect& b : clip->stencil()->boxes()) rects.push_back(sw.applyRect(b));
            clips.push_back(rects);
            clipped = true;
        }
    }
    const std::vector<eng::Node*> kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) Walk(kids[i], world, depth + 1, layer, clips, out);
    out.push_back({n, world, clips, static_cast<int>(out.size()), layer});
    for (; i < kids.size(); ++i) Walk(kids[i], world, depth + 1, layer, clips, out);
    if (clipped) clips.pop_back();
}

eng::Rect World_Box(const eng::Affine& world, eng::Size s) { return world.applyRect(eng::Rect(0, 0, s.w, s.h)); }

bool Is_Ancestor(const eng::Node* a, const eng::Node* n) {
    for (const eng::Node* p = n ? n->parent() : nullptr; p; p = p->parent()) {
        if (p == a) return true;
    }
    return false;
}

const eng::MenuItem* Item_Of(const eng::Node* n) {
    for (; n; n = n->parent()) {
        if (const auto* m = dynamic_cast<const eng::MenuItem*>(n)) return m;
    }
    return nullptr;
}

// Only these node types draw anything of their own.
bool Draws(const eng::Node* n) {
    if (n->opacity() == 0) return false;
    return dynamic_cast<const eng::Sprite*>(n) || dynamic_cast<const eng::ColorLayer*>(n) ||
           dynamic_cast<const eng::Skeleton*>(n) || dynamic_cast<const eng::Shape*>(n) || dynamic_cast<const eng::Label*>(n) ||
           dynamic_cast<const eng::AtlasLabel*>(n);
}

bool Is_Digit(const eng::Node* n) {
    const auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && SPR_Number::Is_Digit_Frame(s->frameName());
}

// ---------------------------------------------------------------- pictures

// Straight colour and coverage of one pixel.
struct Px {
    float r = 0, g = 0, b = 0, a = 0;
};

Px Straight(uint32_t p) {
    const eng::Color4 c = eng::sdl::unpackRGBA(p);
    Px o;
    o.a = c.a / 255.0f;
    if (c.a > 0) {
        o.r = std::min(1.0f, c.r / 255.0f / o.a);
        o.g = std::min(1.0f, c.g / 255.0f / o.a);
        o.b = std::min(1.0f, c.b / 255.0f / o.a);
    }
    return o;
}

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Px& p) { return 0.2126f * Channel(p.r) + 0.7152f * Channel(p.g) + 0.0722f * Channel(p.b); }
float Ratio(const Px& a, const Px& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

bool Differs(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8) {
        if (std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)) > kSeen) return true;
    }
    return false;
}

// A node drawn alone: coverage and straight colour in a box of screen pixels (origin top-left,
// y down; the box may reach past the screen).
// How much a drawing covers each pixel; only its alpha is ever read, so only that is kept
// (a busy screen holds hundreds of these).
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> a;
    bool empty() const { return w <= 0 || h <= 0; }
    float alphaAt(size_t i) const { return a[i] / 255.0f; }
    float alpha(int x, int y) const {
        if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return 0;
        return alphaAt(static_cast<size_t>(y - y0) * w + (x - x0));
    }
};

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool intersects(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box grown(int n) const { return {x0 - n, y0 - n, x1 + n, y1 + n}; }
    Box cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};
const Box kScreen{0, 0, kW, kH};

// The pixels of a design-space rectangle (y up) on the screen's pixel grid (y down).
Box Pixels_Of(const eng::Rect& r) {
    return {static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(kH - r.maxY())),
            static_cast<int>(std::ceil(r.maxX())), static_cast<int>(std::ceil(kH - r.minY()))};
}

Box Ink_Box(const Mask& m, float threshold) {
    Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.alphaAt(static_cast<size_t>(y) * m.w + x) < threshold) continue;
            b.x0 = std::min(b.x0, m.x0 + x);
            b.y0 = std::min(b.y0, m.y0 + y);
            b.x1 = std::max(b.x1, m.x0 + x + 1);
            b.y1 = std::max(b.y1, m.y0 + y + 1);
        }
    }
    return b.empty() ? Box{} : b;
}

// ---------------------------------------------------------------- texts

struct Text {
    const eng::Node* node;   // the label, or the container of a number's digits
    std::vector<int> items;  // what draws it: the label, or the digits
    std::string text;
    float size = 12;  // letter height on the screen
    int order = 0;    // its last drawing
    const eng::Node* layer = nullptr;
    Mask ink;     // drawn alone, inside its clips
    Box ink_box;  // pixels of at least half coverage
    int ink_on_screen = 0;
    std::vector<uint8_t> seen;  // over ink_box cut to the screen: pixels it changes in the frame
    Box seen_box;
    int seen_count = 0;
    bool shown = true;    // false when wholly hidden by another layer (not on this screen)
    bool dimmed = false;  // behind a dim drawn over the whole screen: out of the player's focus
};

// What makes a label's drawing: its text and look and the fraction of its place; empty for
// what is not a label drawn upright at scale 1.
std::string Look_Key(const eng::Node* n, const eng::Affine& w) {
    const auto* l = dynamic_cast<const eng::Label*>(n);
    if (!l || w.a != 1 || w.d != 1 || w.b != 0 || w.c != 0) return "";
    char buf[192];
    const eng::Color3 c = l->color();
    std::snprintf(buf, sizeof buf, "|%s|%g|%d,%d,%d,%d|%d|%g,%g|%d,%d|%.4f,%.4f|%g,%g", l->font().c_str(),
                  static_cast<double>(l->fontSize()), c.r, c.g, c.b, l->opacity(), l->hasOutline() ? 1 : 0,
                  static_cast<double>(l->box().w), static_cast<double>(l->box().h), static_cast<int>(l->halign()),
                  static_cast<int>(l->contentSize().w), static_cast<double>(w.tx - std::floor(w.tx)),
                  static_cast<double>(w.ty - std::floor(w.ty)), static_cast<double>(l->anchor().x),
                  static_cast<double>(l->anchor().y));
    return l->text() + buf;
}

// Leaves only the pixels whose centres lie inside every clip (the renderer's rule).
void Clip_Mask(Mask& m, const Clips& clips) {
    if (clips.empty()) return;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            const eng::Vec2 centre(static_cast<float>(m.x0 + x) + 0.5f, kH - (static_cast<float>(m.y0 + y) + 0.5f));
            bool in = true;
            for (const std::vector<eng::Rect>& level : clips) {
                bool any = false;
                for (const eng::Rect& r : level)
                    any = any || (centre.x >= r.minX() && centre.x < r.maxX() && centre.y >= r.minY() && centre.y < r.maxY());
                in = in && any;
            }
            if (!in) m.a[static_cast<size_t>(y) * m.w + x] = 0;
        }
    }
}

std::string Shown_Text(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out.size() > 60 ? out.substr(0, 57) + "..." : out;
}

std::string Segment(const eng::Node* n) {
    std::string s = n->typeName();
    if (const auto* sp = dynamic_cast<const eng::Sprite*>(n)) {
        if (!sp->frameName().empty()) s += "[" + sp->frameName() + "]";
    } else if (const auto* item = dynamic_cast<const eng::SpriteItem*>(n)) {
        if (const auto* img = dynamic_cast<const eng::Sprite*>(item->normalImage())) {
            if (!img->frameName().empty()) s += "[" + img->frameName() + "]";
        }
    }
    if (!n->name().empty()) s += "#" + n->name();
    return s;
}

bool Matches(const char* pattern, const std::string& s) { return fnmatch(pattern, s.c_str(), 0) == 0; }

}  // namespace

// ---------------------------------------------------------------- exceptions

const std::vector<Screen_Exception>& Screen_Exceptions() {
    // '[' starts a set in a pattern: "[[]" is a bracket itself.
    static const std::vector<Screen_Exception> list = {
        // A goal's count is placed on the lower right of its plate or HUD icon, over the goal's
        // picture (a 52-unit board picture filling the plate): the digits' dark outline keeps it
        // readable on any picture.
        {"*", "into", "*Sprite[[]board_target.png] > Sprite", "*Sprite[[]board_target.png] > Sprite[[]*",
         "a goal's count is placed over its picture on the goal plate (stage entry, event entry, start banner)"},
        {"*", "into", "*Sprite[[]ui_top.png] > Sprite", "*Sprite[[]ui_top.png] > Sprite[[]*",
         "a goal's count is placed 10 units under its HUD icon's centre, over the picture"},
        // The world map scrolls under its HUD bars and past the top and bottom of the screen.
        {"*", "button", "Scene_Main#Scene_Main > Layer > Sprite[[]ch_*_btn_stage.png] > Sprite",
         "Scene_Main#Scene_Main > Menu_Ex > *", "the world map's stage numbers scroll under the HUD bars"},
        {"*", "covered", "Scene_Main#Scene_Main > Layer > Sprite[[]ch_*_btn_stage.png] > Sprite",
         "Scene_Main#Scene_Main > Menu_Ex > *", "the world map's stage numbers scroll under the HUD bars"},
        {"*", "off-screen", "Scene_Main#Scene_Main > Layer > Sprite[[]ch_*_btn_stage.png] > Sprite", "",
         "the world map's stage numbers scroll past the screen's edges"},
        // The characters list scrolls: seven 115-unit rows do not fit its 732-unit window, so one
        // end is always cut (at rest the top row, until the list is dragged 80 units).
        {"*characters", "panel", "*ClipNode > Layer > Sprite[[]board_character.png] > *", "its clip",
         "the top character row lies past the list window until scrolled"},
        {"*", "panel", "Scene_Title#Scene_Title > Sprite > ClipNode > Layer > Label", "its clip",
         "a terms text scrolls in its window: what lies past the window is read by scrolling"},
        // The level editor is a maintainer's page drawn in plain rectangles and system-font labels
        // whose sizes, places and colours are its own: every cell shows its white 18-unit labels
        // (gravity arrow, generator, connection) over whatever the cell holds, the pure green
        // square of a cell not in use included.
        {"editor_*", "contrast", "Scene_Make > Layer > Label", "*",
         "the editor's white cell labels lie over the cell's green square or pieces"},
        {"editor_*", "off-screen", "Scene_Make > Layer > Sprite > Sprite > Label", "",
         "the editor's 22-unit title sits in a 20-unit bar at the top edge of the page"},
        {"editor_*", "panel", "Scene_Make > Layer > Sprite > Sprite > Label", "Scene_Make > Layer > Sprite > Sprite",
         "the editor's 22-unit title sits in a 20-unit bar: its text is taller than the bar in any font"},
        {"editor_*_question", "covered", "Scene_Make > Layer > Label", "Scene_Make > Sprite",
         "the editor's question box is drawn over the page; the cell labels it half hides are not read while it asks"},
        {"editor_stage_picker", "contrast", "Scene_Make > Menu_Ex > LabelItem > Label", "Scene_Make > Layer > Sprite",
         "the picker's white cancel label lies on the green entries that scroll under it"},
        {"editor_rectangle_list", "into", "Scene_Make > Layer > Menu_Ex > LabelItem > Label", "Scene_Make > Layer > Sprite",
         "the rectangle list's 32-unit OK lies on its 30-unit rows, which scroll with it"},
    };
    return list;
}

std::string Screen_Problem::Line() const {
    std::string s = rule + ": " + node;
    if (!other.empty()) s += " / " + other;
    if (!detail.empty()) s += " (" + detail + ")";
    return s;
}

// ---------------------------------------------------------------- the check

struct Screen_Check::Impl {
    std::shared_ptr<eng::sdl::TextRaster> text;
    eng::sdl::SoftRenderer frame;  // the screen
    // One node at a time, with margins round the screen: 4 MB, made for the screens that have
    // a large text and let go after each.
    std::unique_ptr<eng::sdl::SoftRenderer> canvas;
    eng::sdl::SoftRenderer little;  // one small node at a time

    explicit Impl(std::shared_ptr<eng::sdl::TextRaster> t) : text(t), frame(kW, kH, t), little(kSmall, kSmall, t) {}

    // Draws the items for which `take` holds, each inside its clips, `offset` moving the screen.
    static void Draw(eng::Renderer& r, const std::vector<Item>& items, const std::function<bool(const Item&)>& take,
                     eng::Vec2 offset) {
        const eng::Affine move = eng::Affine::translate(offset.x, offset.y);
        for (const Item& it : items) {
            if (!take(it)) continue;
            for (const std::vector<eng::Rect>& level : it.clips) {
                std::vector<eng::Rect> moved;
                for (const eng::Rect& c : level) moved.push_back(eng::Rect(c.x + offset.x, c.y + offset.y, c.w, c.h));
                r.pushClip(moved);
            }
            it.node->draw(r, move * it.world);
            for (size_t i = 0; i < it.clips.size(); ++i) r.popClip();
        }
    }

    std::vector<uint32_t> Screen(const std::vector<Item>& items, const std::function<bool(const Item&)>& take) {
        frame.beginFrame(eng::Color4(0, 0, 0, 255));
        Draw(frame, items, take, eng::Vec2());
        frame.endFrame();
        return std::vector<uint32_t>(frame.pixels(), frame.pixels() + static_cast<size_t>(kW) * kH);
    }

    // The items drawn alone; `look` (screen pixels) is where to read them. Small looks are drawn
    // on a small canvas, moved so the look's corner is the canvas's, to keep each drawing cheap.
    Mask Alone(const std::vector<const Item*>& items, bool clipped, Box look) {
        look = look.cut(Box{-kMX, -kMY, kW + kMX, kH + kMY});
        Mask m;
        if (look.empty()) return m;
        const bool small = look.x1 - look.x0 <= kSmall && look.y1 - look.y0 <= kSmall;
        if (!small && !canvas) canvas = std::make_unique<eng::sdl::SoftRenderer>(kCW, kCH, text);
        eng::sdl::SoftRenderer& r = small ? little : *canvas;
        // Whole units, so texts land on the same pixels as on the screen.
        const eng::Vec2 shift =
            small ? eng::Vec2(static_cast<float>(-look.x0), static_cast<float>(kSmall - kH + look.y0)) : eng::Vec2(kMX, kMY);
        const int ox = small ? look.x0 : -kMX, oy = small ? look.y0 : -kMY;  // the canvas's corner on the screen
        // Only the look is cleared (a whole canvas would cost more than the drawing) and read.
        eng::DrawQuad clear;
        clear.color = eng::Color4(0, 0, 0, 0);
        clear.blend = eng::Blend(eng::gl::ZERO, eng::gl::ZERO);
        const float cx0 = static_cast<float>(look.x0 - ox), cx1 = static_cast<float>(look.x1 - ox);
        const float cy0 = static_cast<float>(r.height() - (look.y1 - oy)), cy1 = static_cast<float>(r.height() - (look.y0 - oy));
        clear.corners[0] = eng::Vec2(cx0, cy0);
        clear.corners[1] = eng::Vec2(cx1, cy0);
        clear.corners[2] = eng::Vec2(cx1, cy1);
        clear.corners[3] = eng::Vec2(cx0, cy1);
        r.drawQuad(clear);
        const eng::Affine move = eng::Affine::translate(shift.x, shift.y);
        for (const Item* it : items) {
            if (clipped) {
                for (const std::vector<eng::Rect>& level : it->clips) {
                    std::vector<eng::Rect> moved;
                    for (const eng::Rect& c : level) moved.push_back(eng::Rect(c.x + shift.x, c.y + shift.y, c.w, c.h));
                    r.pushClip(moved);
                }
            }
            it->node->draw(r, move * it->world);
            if (clipped) {
                for (size_t i = 0; i < it->clips.size(); ++i) r.popClip();
            }
        }
        r.endFrame();
        m.x0 = look.x0;
        m.y0 = look.y0;
        m.w = look.x1 - look.x0;
        m.h = look.y1 - look.y0;
        m.a.resize(static_cast<size_t>(m.w) * m.h);
        const uint32_t* pix = r.pixels();
        for (int y = 0; y < m.h; ++y) {
            const uint32_t* row = pix + static_cast<size_t>(m.y0 + y - oy) * r.width() + (m.x0 - ox);
            for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = static_cast<uint8_t>(row[x] >> 24);
        }
        return m;
    }
};

Screen_Check::Screen_Check(std::shared_ptr<eng::sdl::TextRaster> text) : impl_(std::make_unique<Impl>(std::move(text))) {}
Screen_Check::~Screen_Check() = default;

std::string Screen_Check::Path(const eng::Node* node) {
    std::vector<std::string> parts;
    for (const eng::Node* n = node; n && n->parent(); n = n->parent()) parts.push_back(Segment(n));
    std::string s;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) s += (s.empty() ? "" : " > ") + *it;
    return s;
}

std::vector<Screen_Problem> Screen_Check::Check(const std::string& screen, const eng::Node* root,
                                                const std::vector<Screen_Exception>& allowed) {
    std::vector<Screen_Problem> found;
    if (!root) return found;
    Impl& im = *impl_;
    std::vector<Item> items;
    Clips clips;
    Walk(root, eng::Affine::identity(), 0, nullptr, clips, items);

    // ---- the texts
    std::vector<Text> texts;
    std::map<const eng::Node*, size_t> number_of;  // a digit container's text
    for (const Item& it : items) {
        const eng::Node* n = it.node;
        const float scale = std::sqrt(std::fabs(it.world.a * it.world.d - it.world.b * it.world.c));
        if (const auto* l = dynamic_cast<const eng::Label*>(n)) {
            if (l->text().empty() || l->opacity() == 0) continue;
            Text t;
            t.node = n;
            t.items = {it.order};
            t.text = l->text();
            t.size = l->fontSize() * scale;
            texts.push_back(t);
        } else if (const auto* a = dynamic_cast<const eng::AtlasLabel*>(n)) {
            if (a->text().empty() || a->opacity() == 0) continue;
            Text t;
            t.node = n;
            t.items = {it.order};
            t.text = a->text();
            t.size = a->contentSize().h * scale;
            texts.push_back(t);
        } else if (Is_Digit(n) && n->opacity() > 0 && n->parent()) {
            auto found_number = number_of.find(n->parent());
            if (found_number == number_of.end()) {
                Text t;
                t.node = n->parent();
                t.size = n->contentSize().h * scale;
                found_number = number_of.emplace(n->parent(), texts.size()).first;
                texts.push_back(t);
            }
            Text& t = texts[found_number->second];
            t.items.push_back(it.order);
            const std::string frame = static_cast<const eng::Sprite*>(n)->frameName();
            const size_t digit = frame.rfind('_');
            t.text += digit != std::string::npos && frame.compare(digit + 1, 2, "10") == 0 ? ':' : frame[digit + 2];
        }
    }
    // Labels drawn upright at scale 1 draw the same pixels wherever they are moved by whole
    // units: each look is drawn once, without clips, and moved (the editor shows hundreds alike).
    struct Drawn_Look {
        Mask mask;
        float tx, ty;
    };
    std::map<std::string, Drawn_Look> looks;
    std::set<int> text_items;
    for (Text& t : texts) {
        t.order = t.items.back();
        t.layer = items[static_cast<size_t>(t.order)].layer;
        for (int i : t.items) text_items.insert(i);
        // Where it can draw: its box, with room for outlines and for words wider than a box.
        eng::Rect r = World_Box(items[static_cast<size_t>(t.items.front())].world,
                                items[static_cast<size_t>(t.items.front())].node->contentSize());
        for (int i : t.items) {
            r = r.unionWith(World_Box(items[static_cast<size_t>(i)].world, items[static_cast<size_t>(i)].node->contentSize()));
        }
        const int grow = static_cast<int>(t.size * 0.6f) + 6;
        Box look = Pixels_Of(r).grown(grow);
        if (const auto* l = dynamic_cast<const eng::Label*>(t.node)) {
            if (l->box().w > 0)
                look = {look.x0 - static_cast<int>(r.w / 4), look.y0, look.x1 + static_cast<int>(r.w / 4), look.y1};
        }
        std::vector<const Item*> parts;
        for (int i : t.items) parts.push_back(&items[static_cast<size_t>(i)]);
        const Item& drawn = items[static_cast<size_t>(t.order)];
        Mask whole;  // drawn without its clips, when known
        const std::string key = Look_Key(t.node, drawn.world);
        if (!key.empty()) {
            auto seen_look = looks.find(key);
            if (seen_look == looks.end()) {
                seen_look = looks.emplace(key, Drawn_Look{im.Alone(parts, false, look), drawn.world.tx, drawn.world.ty}).first;
            }
            whole = seen_look->second.mask;
            whole.x0 += static_cast<int>(std::lround(drawn.world.tx - seen_look->second.tx));
            whole.y0 -= static_cast<int>(std::lround(drawn.world.ty - seen_look->second.ty));
            t.ink = whole;
            Clip_Mask(t.ink, drawn.clips);
        } else {
            t.ink = im.Alone(parts, true, look);
        }
        t.ink_box = Ink_Box(t.ink, 0.5f);
        for (int y = std::max(0, t.ink_box.y0); y < std::min(kH, t.ink_box.y1); ++y) {
            for (int x = std::max(0, t.ink_box.x0); x < std::min(kW, t.ink_box.x1); ++x) {
                if (t.ink.alpha(x, y) >= 0.5f) ++t.ink_on_screen;
            }
        }
        // Cut by the clip of a list: the same text drawn without its clips has more ink.
        const Clips& around = items[static_cast<size_t>(t.order)].clips;
        Box inside = Box{-kMX, -kMY, kW + kMX, kH + kMY};
        for (const std::vector<eng::Rect>& level : around) {
            Box any{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
            for (const eng::Rect& c : level) {
                const Box cb = Pixels_Of(c);
                any = {std::min(any.x0, cb.x0), std::min(any.y0, cb.y0), std::max(any.x1, cb.x1), std::max(any.y1, cb.y1)};
            }
            inside = inside.cut(any);
        }
        const Box near = t.ink_box.grown(2);
        const bool at_edge = !(near.x0 >= inside.x0 && near.y0 >= inside.y0 && near.x1 <= inside.x1 && near.y1 <= inside.y1);
        if (!around.empty() && t.ink_on_screen > 0 && at_edge) {
            if (whole.empty()) whole = im.Alone(parts, false, look);
            int more = 0;
            for (int y = 0; y < whole.h; ++y) {
                for (int x = 0; x < whole.w; ++x) {
                    if (whole.alphaAt(static_cast<size_t>(y) * whole.w + x) >= 0.5f &&
                        t.ink.alpha(whole.x0 + x, whole.y0 + y) < 0.5f)
                        ++more;
                }
            }
            if (more > std::max(3, t.ink_on_screen / 50)) {
                found.push_back({"panel", Path(t.node) + " \"" + Shown_Text(t.text) + "\"", "its clip",
                                 std::to_string(more) + " px cut off"});
            }
        }
    }
    texts.erase(std::remove_if(texts.begin(), texts.end(), [](const Text& t) { return t.ink_on_screen == 0; }), texts.end());

    // A translucent picture over the whole screen dims what lies behind it on purpose (under a
    // popup, a tutorial page): those texts need not stand out, and the dim hides nothing.
    std::set<int> dims;
    for (const Item& it : items) {
        const eng::Node* n = it.node;
        if (!Draws(n) || n->opacity() == 255 || text_items.count(it.order)) continue;
        const eng::Rect b = World_Box(it.world, n->contentSize());
        if (b.minX() <= 0 && b.minY() <= 0 && b.maxX() >= kW && b.maxY() >= kH) dims.insert(it.order);
    }
    for (Text& t : texts) t.dimmed = !dims.empty() && t.order < *dims.rbegin();

    // What a text is drawn on: the last picture before it that is opaque under most of its ink.
    auto behind = [&](const Text& t) -> std::string {
        std::vector<std::pair<int, int>> sample;
        for (int y = std::max(0, t.ink_box.y0); y < std::min(kH, t.ink_box.y1); ++y) {
            for (int x = std::max(0, t.ink_box.x0); x < std::min(kW, t.ink_box.x1); ++x) {
                if (t.ink.alpha(x, y) >= 0.5f) sample.emplace_back(x, y);
            }
        }
        if (sample.empty()) return "";
        for (int o = t.items.front() - 1; o >= 0; --o) {
            const Item& it = items[static_cast<size_t>(o)];
            if (!Draws(it.node) || text_items.count(o) || dims.count(o)) continue;
            if (dynamic_cast<const eng::Sprite*>(it.node) &&
                !Pixels_Of(World_Box(it.world, it.node->contentSize())).intersects(t.ink_box))
                continue;
            const Mask m = im.Alone({&it}, true, t.ink_box);
            size_t under = 0;
            for (const auto& p : sample) under += m.alpha(p.first, p.second) >= 0.5f ? 1 : 0;
            if (under * 2 >= sample.size()) return Path(it.node);
        }
        return "";
    };

    // What is drawn after a text and is opaque (at least 40 %) over some of these of its pixels,
    // most first; `covered` marks the pixels so covered.
    auto above = [&](const Text& t, const std::vector<std::pair<int, int>>& pixels, Box around, std::vector<uint8_t>& covered) {
        std::vector<std::pair<int, const Item*>> over;
        covered.assign(pixels.size(), 0);
        for (const Item& it : items) {
            if (it.order <= t.order || text_items.count(it.order)) continue;
            const eng::Node* n = it.node;
            if (!Draws(n) || dims.count(it.order)) continue;
            const bool boxed = dynamic_cast<const eng::Sprite*>(n) || dynamic_cast<const eng::Layer*>(n);
            if (boxed && !Pixels_Of(World_Box(it.world, n->contentSize())).intersects(around)) continue;
            const Mask m = im.Alone({&it}, true, around);
            int count = 0;
            for (size_t k = 0; k < pixels.size(); ++k) {
                if (m.alpha(pixels[k].first, pixels[k].second) < 0.4f) continue;
                ++count;
                covered[k] = 1;
            }
            if (count > 0) over.emplace_back(count, &it);
        }
        std::sort(over.begin(), over.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        return over;
    };

    // ---- the frame, and each text's own pixels in it: the frame drawn without the text.
    // Texts far enough apart are left out together, so a screen takes a few drawings.
    const std::vector<uint32_t> full = im.Screen(items, [](const Item&) { return true; });
    std::vector<int> group_of(texts.size(), -1);
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Box b = texts[i].ink_box.grown(4);
        for (size_t g = 0; g < groups.size() && group_of[i] < 0; ++g) {
            bool apart = true;
            for (size_t j : groups[g]) apart = apart && !b.intersects(texts[j].ink_box.grown(4));
            if (apart) {
                group_of[i] = static_cast<int>(g);
                groups[g].push_back(i);
            }
        }
        if (group_of[i] < 0) {
            group_of[i] = static_cast<int>(groups.size());
            groups.push_back({i});
        }
    }
    // What lies behind each text is read only inside its seen box, so that much of each
    // drawing is kept (whole drawings, one per group, would take megabytes on a busy screen).
    std::vector<std::vector<uint32_t>> backs(texts.size());
    for (Text& t : texts) t.seen_box = t.ink_box.grown(2).cut(kScreen);
    for (const std::vector<size_t>& g : groups) {
        std::set<int> leave;
        for (size_t i : g) leave.insert(texts[i].items.begin(), texts[i].items.end());
        const std::vector<uint32_t> without = im.Screen(items, [&](const Item& it) { return !leave.count(it.order); });
        for (size_t i : g) {
            const Box& b = texts[i].seen_box;
            for (int y = b.y0; y < b.y1; ++y) {
                const uint32_t* row = without.data() + static_cast<size_t>(y) * kW;
                backs[i].insert(backs[i].end(), row + b.x0, row + std::max(b.x0, b.x1));
            }
        }
    }
    auto at = [](const std::vector<uint32_t>& pix, int x, int y) { return pix[static_cast<size_t>(y) * kW + x]; };
    auto back_of = [&](size_t i, int x, int y) {
        const Box& b = texts[i].seen_box;
        return backs[i][static_cast<size_t>(y - b.y0) * static_cast<size_t>(b.x1 - b.x0) + static_cast<size_t>(x - b.x0)];
    };

    for (size_t i = 0; i < texts.size(); ++i) {
        Text& t = texts[i];
        auto back = [&](int x, int y) { return back_of(i, x, y); };
        const int w = std::max(0, t.seen_box.x1 - t.seen_box.x0), h = std::max(0, t.seen_box.y1 - t.seen_box.y0);
        t.seen.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int sx = t.seen_box.x0 + x, sy = t.seen_box.y0 + y;
                if (t.ink.alpha(sx, sy) > 0.05f && Differs(at(full, sx, sy), back(sx, sy))) {
                    t.seen[static_cast<size_t>(y) * w + x] = 1;
                    ++t.seen_count;
                }
            }
        }

        // Ink that does not show in the frame: something drawn above hides it, or it is the colour
        // of what lies behind it.
        std::vector<std::pair<int, int>> unseen;
        for (int y = std::max(0, t.ink_box.y0); y < std::min(kH, t.ink_box.y1); ++y) {
            for (int x = std::max(0, t.ink_box.x0); x < std::min(kW, t.ink_box.x1); ++x) {
                if (t.ink.alpha(x, y) >= 0.5f && !Differs(at(full, x, y), back(x, y))) unseen.emplace_back(x, y);
            }
        }
        const std::string who = Path(t.node) + " \"" + Shown_Text(t.text) + "\"";
        const int some = std::max(2, t.ink_on_screen / 50);
        if (static_cast<int>(unseen.size()) < some) continue;
        Box hb{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (const auto& p : unseen) {
            hb.x0 = std::min(hb.x0, p.first);
            hb.y0 = std::min(hb.y0, p.second);
            hb.x1 = std::max(hb.x1, p.first + 1);
            hb.y1 = std::max(hb.y1, p.second + 1);
        }
        // Who hides it: what is drawn after it and is opaque over those pixels.
        std::vector<uint8_t> covered;
        std::vector<std::pair<int, const Item*>> over = above(t, unseen, hb, covered);
        const int hidden = static_cast<int>(std::count(covered.begin(), covered.end(), 1));
        const bool whole = t.seen_count * 20 <= t.ink_on_screen;
        if (hidden >= some) {
            bool other_layers = true;
            for (const auto& o : over) other_layers = other_layers && o.second->layer != t.layer;
            if (whole && other_layers) {
                t.shown = false;  // behind a popup or another layer: not part of this screen
                continue;
            }
            const eng::Node* by = over.front().second->node;
            const std::string rule = Item_Of(by) && !Item_Of(t.node) ? "button" : "covered";
            found.push_back(
                {rule, who, Path(by), std::to_string(hidden) + " of " + std::to_string(t.ink_on_screen) + " px hidden"});
        } else if (whole) {
            // Drawn, and nothing hides it, yet it does not show: it is the colour of what is behind it.
            t.shown = false;
            if (!t.dimmed) found.push_back({"contrast", who, behind(t), "not seen against what is behind it"});
        }
    }

    // ---- rules between and on the shown texts
    for (size_t i = 0; i < texts.size(); ++i) {
        Text& t = texts[i];
        if (!t.shown && t.seen_count == 0) continue;
        const std::string who = Path(t.node) + " \"" + Shown_Text(t.text) + "\"";
        auto back = [&](int x, int y) { return back_of(i, x, y); };
        auto seen = [&](const Text& u, int x, int y) {
            if (x < u.seen_box.x0 || y < u.seen_box.y0 || x >= u.seen_box.x1 || y >= u.seen_box.y1) return false;
            return u.seen[static_cast<size_t>(y - u.seen_box.y0) * (u.seen_box.x1 - u.seen_box.x0) + (x - u.seen_box.x0)] != 0;
        };

        // Off the screen, or on its outermost pixels.
        int off = 0;
        for (int y = t.ink.y0; y < t.ink.y0 + t.ink.h; ++y) {
            for (int x = t.ink.x0; x < t.ink.x0 + t.ink.w; ++x) {
                if ((x < 1 || y < 1 || x >= kW - 1 || y >= kH - 1) && t.ink.alpha(x, y) >= 0.5f) ++off;
            }
        }
        if (off > 2) found.push_back({"off-screen", who, "", std::to_string(off) + " px on or past the edge"});

        // Overlap: letters of two texts on the same pixels or next to each other, where either shows.
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Text& u = texts[j];
            if (!t.ink_box.grown(1).intersects(u.ink_box)) continue;
            const Box b = t.ink_box.grown(1).cut(u.ink_box.grown(1)).cut(kScreen);
            int touch = 0;
            for (int y = b.y0; y < b.y1; ++y) {
                for (int x = b.x0; x < b.x1; ++x) {
                    if (t.ink.alpha(x, y) < 0.4f) continue;
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy) {
                        for (int dx = -1; dx <= 1 && !near; ++dx) near = u.ink.alpha(x + dx, y + dy) >= 0.4f;
                    }
                    if (near && (seen(t, x, y) || seen(u, x, y))) ++touch;
                }
            }
            if (touch >= 3) {
                found.push_back(
                    {"overlap", who, Path(u.node) + " \"" + Shown_Text(u.text) + "\"", std::to_string(touch) + " px"});
            }
        }
        if (!t.shown) continue;

        // On a button it is not part of.
        const eng::MenuItem* own = Item_Of(t.node);
        for (const Item& it : items) {
            const auto* button = dynamic_cast<const eng::MenuItem*>(it.node);
            if (!button || it.order > t.order || button == own || Is_Ancestor(button, t.node)) continue;
            if (it.layer != t.layer) continue;  // a button of a layer behind: the popup's panel is between
            if (!button->isEnabled()) continue;
            const Box b = Pixels_Of(World_Box(it.world, button->contentSize())).cut(t.ink_box);
            if (b.empty()) continue;
            int on = 0;
            for (int y = b.y0; y < b.y1; ++y) {
                for (int x = b.x0; x < b.x1; ++x) on += seen(t, x, y) ? 1 : 0;
            }
            if (on > std::max(3, t.seen_count / 20)) {
                found.push_back({"button", who, Path(button), std::to_string(on) + " px on the button"});
            }
        }

        // Out of the picture it is placed on.
        const eng::Node* anchor_node = t.node;
        const eng::Vec2 anchor = anchor_node->toWorldSpace(eng::Vec2(anchor_node->anchor().x * anchor_node->contentSize().w,
                                                                     anchor_node->anchor().y * anchor_node->contentSize().h));
        for (const eng::Node* p = anchor_node->parent(); p && p->parent(); p = p->parent()) {
            const eng::Node* picture = p;
            if (const auto* item = dynamic_cast<const eng::SpriteItem*>(p))
                picture = item->normalImage() ? item->normalImage() : p;
            const auto* sprite = dynamic_cast<const eng::Sprite*>(picture);
            const bool drawn =
                (sprite && picture->opacity() > 0 && (sprite->frame() || sprite->texture() || sprite->textureRect().w > 0)) ||
                (dynamic_cast<const eng::ColorLayer*>(picture) && picture->opacity() > 0);
            if (!drawn) continue;
            const eng::Rect box = World_Box(picture->toWorldTransform(), picture->contentSize());
            if (!box.contains(anchor)) continue;
            // The picture with what frames it: its children that reach past its edges (a popup's
            // frame edges, a title bar).
            Box pb = Pixels_Of(box);
            for (const eng::Node* c : picture->children()) {
                const auto* edge = dynamic_cast<const eng::Sprite*>(c);
                if (!edge || !edge->visible() || edge->opacity() == 0 || !edge->frame()) continue;
                const Box cb = Pixels_Of(World_Box(c->toWorldTransform(), c->contentSize()));
                if (!cb.intersects(pb)) continue;
                pb = {std::min(pb.x0, cb.x0), std::min(pb.y0, cb.y0), std::max(pb.x1, cb.x1), std::max(pb.y1, cb.y1)};
            }
            const int out = std::max({pb.x0 - t.ink_box.x0, t.ink_box.x1 - pb.x1, pb.y0 - t.ink_box.y0, t.ink_box.y1 - pb.y1});
            if (out > 1) { found.push_back({"panel", who, Path(picture), std::to_string(out) + " px out"}); }
            break;
        }

        // Into a picture of its own layer that is not behind it: an icon, a radio button, a badge
        // it touches or crosses. Pictures holding the whole text are its background.
        const Box touch_box = t.ink_box.grown(2);
        for (const Item& it : items) {
            const eng::Node* n = it.node;
            if (it.layer != t.layer || text_items.count(it.order) || dims.count(it.order) || !Draws(n)) continue;
            if (!dynamic_cast<const eng::Sprite*>(n) && !dynamic_cast<const eng::Skeleton*>(n)) continue;
            if (Is_Ancestor(n, t.node) || Is_Ancestor(t.node, n)) continue;
            const Box nb = Pixels_Of(World_Box(it.world, n->contentSize()));
            if (dynamic_cast<const eng::Sprite*>(n)) {
                if (!nb.intersects(touch_box)) continue;
                if (nb.x0 <= t.ink_box.x0 && nb.y0 <= t.ink_box.y0 && nb.x1 >= t.ink_box.x1 && nb.y1 >= t.ink_box.y1) continue;
            }
            const Mask m = im.Alone({&it}, true, touch_box);
            if (m.empty()) continue;
            bool holds = true;  // opaque under every letter pixel: a background after all
            int meets = 0;
            for (int y = t.ink_box.y0; y < t.ink_box.y1; ++y) {
                for (int x = t.ink_box.x0; x < t.ink_box.x1; ++x) {
                    if (t.ink.alpha(x, y) < 0.5f) continue;
                    holds = holds && m.alpha(x, y) >= 0.5f;
                    bool close = false;
                    for (int dy = -1; dy <= 1 && !close; ++dy) {
                        for (int dx = -1; dx <= 1 && !close; ++dx) close = m.alpha(x + dx, y + dy) >= 0.5f;
                    }
                    meets += close ? 1 : 0;
                }
            }
            bool reported = false;
            for (const Screen_Problem& q : found) reported = reported || (q.node == who && q.other == Path(n));
            if (!holds && meets >= 3 && !reported) {
                found.push_back({"into", who, Path(n), std::to_string(meets) + " px touch it"});
            }
        }

        if (t.dimmed) continue;
        // Contrast: each drawn pixel against what lies behind it. A letter pixel reads by the
        // strongest contrast near it, against what is behind or against the text's own other
        // pixels (a stroke against its outline: an outline is what makes it read on any picture);
        // the text's figure is a low quantile of those, so a pale part counts but the soft edge
        // of a thin stroke does not.
        const int bw = t.seen_box.x1 - t.seen_box.x0, bh = t.seen_box.y1 - t.seen_box.y0;
        const int near = std::clamp(static_cast<int>(t.size * 0.15f + 0.5f), 2, 7);
        std::vector<float> ratio(static_cast<size_t>(bw) * bh, 0), lum(ratio.size(), -1);
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                const int sx = t.seen_box.x0 + x, sy = t.seen_box.y0 + y;
                if (!seen(t, sx, sy)) continue;
                const Px drawn = Straight(at(full, sx, sy));
                ratio[static_cast<size_t>(y) * bw + x] = Ratio(drawn, Straight(back(sx, sy)));
                lum[static_cast<size_t>(y) * bw + x] = Luminance(drawn);
            }
        }
        std::vector<float> values;
        std::map<int, std::vector<float>> columns;
        const int column = std::max(8, static_cast<int>(t.size));
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                const float own = lum[static_cast<size_t>(y) * bw + x];
                if (own < 0) continue;
                float m = 0;
                for (int yy = std::max(0, y - near); yy <= std::min(bh - 1, y + near); ++yy) {
                    for (int xx = std::max(0, x - near); xx <= std::min(bw - 1, x + near); ++xx) {
                        const size_t k = static_cast<size_t>(yy) * bw + xx;
                        if (lum[k] < 0) continue;
                        m = std::max({m, ratio[k], (std::max(own, lum[k]) + 0.05f) / (std::min(own, lum[k]) + 0.05f)});
                    }
                }
                values.push_back(m);
                columns[x / column].push_back(m);
            }
        }
        if (values.size() >= 3) {
            // A low quantile over the whole text, and over each letter-wide column of it, so a
            // part of a text that stands on another colour counts on its own.
            auto low = [](std::vector<float>& v) {
                std::sort(v.begin(), v.end());
                return v[static_cast<size_t>((v.size() - 1) * 0.2f)];
            };
            float figure = low(values);
            for (auto& c : columns) {
                if (c.second.size() * 20 >= values.size() && c.second.size() >= 12) figure = std::min(figure, low(c.second));
            }
            if (figure < kMin_Contrast) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.2f : 1", static_cast<double>(figure));
                found.push_back({"contrast", who, behind(t), buf});
                // A translucent picture drawn over much of it is what made it faint.
                std::vector<std::pair<int, int>> inked;
                for (int y = std::max(0, t.ink_box.y0); y < std::min(kH, t.ink_box.y1); ++y) {
                    for (int x = std::max(0, t.ink_box.x0); x < std::min(kW, t.ink_box.x1); ++x) {
                        if (t.ink.alpha(x, y) >= 0.5f) inked.emplace_back(x, y);
                    }
                }
                std::vector<uint8_t> under;
                const auto over = above(t, inked, t.ink_box, under);
                if (!over.empty() && over.front().first * 10 >= static_cast<int>(inked.size()) * 3) {
                    found.push_back({"covered", who, Path(over.front().second->node), "under a translucent picture"});
                }
            }
        }
    }

    im.canvas.reset();

    // ---- what the screens mean to show
    std::vector<Screen_Problem> kept;
    for (const Screen_Problem& p : found) {
        const std::string node = p.node.substr(0, p.node.find(" \""));
        const std::string other = p.other.substr(0, p.other.find(" \""));
        bool meant = false;
        for (const Screen_Exception& e : allowed) {
            meant = meant || (Matches(e.screens, screen) && p.rule == e.rule && Matches(e.node, node) && Matches(e.other, other));
        }
        if (!meant) kept.push_back(p);
    }
    return kept;
}
