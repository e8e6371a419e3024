// Skeletons in our own small JSON format, one file per skeleton ("<name>.json"; the ".atlas"
// named beside it is not read):
//
//   {"name": "banner",                                    optional, for logs
//    "bounds": {"x": -120, "y": -60, "w": 240, "h": 120}, setup-pose box around the origin
//    "parts": [                                           drawn in this order, all optional
//      {"frame": "banner_bg.png", "x": 0, "y": 0, "scale": 1, "color": [255, 255, 255], "alpha": 255},
//      {"rect": [-50, -10, 100, 20], "color": [255, 200, 0], "alpha": 255}],
//    "animations": {
//      "title": {"duration": 2.0,                         seconds, >= 0, required
//                "keys": [{"t": 0, "scale": 1, "rotation": 0, "alpha": 255, "x": 0, "y": 0},
//                         {"t": 1, "scale": 1.2}],
//                "parts": [{"frame": "banner_star.png"}]}}}          optional
//
//
// An animation with parts of its own is drawn with them in place of the skeleton's while it
// plays on track 0 (one file can show a different picture per animation); bounds stay the file's.
// The origin is the node's anchor point: the content size is bounds w x h and the anchor is
// (-x / w, -y / h). A frame part is centred at (x, y); a rect part is [x, y, w, h]. Frames come
// from the loaded atlases; a missing one draws nothing. Keys move the whole skeleton around
// its origin (scale, clockwise degrees, alpha 0..255, offset); a value a key leaves out keeps
// the previous key's (the first key starts from 1, 0, 255, 0, 0); between keys it is linear.
// The file scale multiplies bounds, parts and offsets. Colours and alphas are clamped to
// 0..255; anything else of the wrong type makes the whole file malformed.
#include "engine/skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton_data.h"

namespace eng {

namespace {
// The skeletons that may have a track playing, in creation order, so stepping is
// deterministic. A stage keeps hundreds made for later; only these few are looked at a frame.
std::vector<Skeleton*>& animating() {
    static std::vector<Skeleton*> v;
    return v;
}
uint64_t g_made = 0;  // skeletons made so far: a skeleton's place in creation order
// The place of the skeleton each running step is at (a listener may step again from inside),
// kept right as skeletons join or leave the list.
std::vector<size_t*>& cursors() {
    static std::vector<size_t*> v;
    return v;
}

// Parsed files by resolved path; the same effect is built many times per stage.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> c;
    return c;
}

using JValue = JsonValue;

bool readFloat(const JValue& obj, const char* key, float& out, std::string& err) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsNumber()) {
        err = std::string("\"") + key + "\" is not a number";
        return false;
    }
    float v = static_cast<float>(it->value.GetDouble());
    if (!std::isfinite(v)) {
        err = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = v;
    return true;
}

uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

bool readColor(const JValue& obj, Color3& out, std::string& err) {
    auto it = obj.FindMember("color");
    if (it == obj.MemberEnd()) return true;
    const JValue& c = it->value;
    if (!c.IsArray() || c.Size() != 3 || !c[0].IsNumber() || !c[1].IsNumber() || !c[2].IsNumber()) {
        err = "\"color\" is not three numbers";
        return false;
    }
    out = Color3(clampByte(c[0].GetDouble()), clampByte(c[1].GetDouble()), clampByte(c[2].GetDouble()));
    return true;
}

bool readAlpha(const JValue& obj, uint8_t& out, std::string& err) {
    float a = out;
    if (!readFloat(obj, "alpha", a, err)) return false;
    out = clampByte(a);
    return true;
}

bool readBounds(const JValue& root, Rect& out, std::string& err) {
    auto it = root.FindMember("bounds");
    if (it == root.MemberEnd()) return true;
    const JValue& b = it->value;
    if (!b.IsObject()) {
        err = "\"bounds\" is not an object";
        return false;
    }
    if (!readFloat(b, "x", out.x, err) || !readFloat(b, "y", out.y, err) || !readFloat(b, "w", out.w, err) ||
        !readFloat(b, "h", out.h, err))
        return false;
    if (out.w < 0 || out.h < 0) {
        err = "\"bounds\" has a negative size";
        return false;
    }
    return true;
}

bool readParts(const JValue& root, std::vector<SkeletonData::Part>& out, std::string& err, bool* present = nullptr) {
    auto it = root.FindMember("parts");
    if (it == root.MemberEnd()) return true;
    if (present) *present = true;
    if (!it->value.IsArray()) {
        err = "\"parts\" is not a list";
        return false;
    }
    for (const JValue& p : it->value.GetArray()) {
        if (!p.IsObject()) {
            err = "a part is not an object";
            return false;
        }
        SkeletonData::Part part;
        auto frame = p.FindMember("frame");
        auto rect = p.FindMember("rect");
        if (frame != p.MemberEnd()) {
            if (!frame->value.IsString() || frame->value.GetStringLength() == 0) {
                err = "a part's \"frame\" is not a name";
                return false;
            }
            part.frame = frame->value.GetString();
            if (!readFloat(p, "x", part.pos.x, err) || !readFloat(p, "y", part.pos.y, err) ||
                !readFloat(p, "scale", part.scale, err))
                return false;
        } else if (rect != p.MemberEnd()) {
            const JValue& r = rect->value;
            bool ok = r.IsArray() && r.Size() == 4;
            for (rapidjson::SizeType i = 0; ok && i < 4; ++i) ok = r[i].IsNumber();
            float v[4] = {0, 0, 0, 0};
            for (rapidjson::SizeType i = 0; ok && i < 4; ++i) {
                v[i] = static_cast<float>(r[i].GetDouble());
                ok = std::isfinite(v[i]);
            }
            if (!ok) {
                err = "a part's \"rect\" is not four numbers";
                return false;
            }
            part.rect = Rect(v[0], v[1], v[2], v[3]);
        } else {
            err = "a part has neither \"frame\" nor \"rect\"";
            return false;
        }
        if (!readColor(p, part.color, err) || !readAlpha(p, part.alpha, err)) return false;
        out.push_back(std::move(part));
    }
    return true;
}

bool readAnimation(const JValue& a, SkeletonData::Animation& out, std::string& err) {
    if (!a.IsObject() || !a.HasMember("duration")) {
        err = "an animation has no \"duration\"";
        return false;
    }
    if (!readFloat(a, "duration", out.duration, err)) return false;
    if (out.duration < 0) {
        err = "an animation has a negative duration";
        return false;
    }
    if (!readParts(a, out.parts, err, &out.ownParts)) return false;
    auto keys = a.FindMember("keys");
    if (keys == a.MemberEnd()) return true;
    if (!keys->value.IsArray()) {
        err = "\"keys\" is not a list";
        return false;
    }
    struct Raw {
        const JValue* v;
        float t;
    };
    std::vector<Raw> raw;
    for (const JValue& k : keys->value.GetArray()) {
        if (!k.IsObject() || !k.HasMember("t")) {
            err = "a key has no \"t\"";
            return false;
        }
        float t = 0;
        if (!readFloat(k, "t", t, err)) return false;
        raw.push_back({&k, t});
    }
    std::stable_sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) { return x.t < y.t; });
    SkeletonPose last;
    for (const Raw& r : raw) {
        SkeletonData::Key key;
        key.t = r.t;
        key.pose = last;
        const JValue& k = *r.v;
        if (!readFloat(k, "scale", key.pose.scale, err) || !readFloat(k, "rotation", key.pose.rotation, err) ||
            !readFloat(k, "alpha", key.pose.alpha, err) || !readFloat(k, "x", key.pose.x, err) ||
            !readFloat(k, "y", key.pose.y, err))
            return false;
        key.pose.alpha = std::clamp(key.pose.alpha, 0.0f, 255.0f);
        last = key.pose;
        out.keys.push_back(key);
    }
    return true;
}

std::shared_ptr<SkeletonData> parse(const std::vector<uint8_t>& bytes, std::string& err) {
    // Iterative: no nesting depth in a file can exhaust the stack.
    JsonDocument doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (doc.HasParseError()) {
        err = "not JSON (at byte " + std::to_string(doc.GetErrorOffset()) + ")";
        return nullptr;
    }
    if (!doc.IsObject()) {
        err = "not an object";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    auto name = doc.FindMember("name");
    if (name != doc.MemberEnd() && name->value.IsString()) data->name = name->value.GetString();
    if (!readBounds(doc, data->bounds, err) || !readParts(doc, data->parts, err)) return nullptr;
    auto anims = doc.FindMember("animations");
    if (anims != doc.MemberEnd()) {
        if (!anims->value.IsObject()) {
            err = "\"animations\" is not an object";
            return nullptr;
        }
        for (auto& m : anims->value.GetObject()) {
            SkeletonData::Animation a;
            if (!readAnimation(m.value, a, err)) {
                err += std::string(" (\"") + m.name.GetString() + "\")";
                return nullptr;
            }
            data->animations[m.name.GetString()] = std::move(a);
        }
    }
    return data;
}

// Null, with one missing-asset line, when the file is absent or unreadable as a skeleton.
std::shared_ptr<const SkeletonData> loadData(const std::string& file) {
    Files& files = Runtime::get().files();
    std::string path = files.fullPath(file);
    if (!path.empty()) {
        auto hit = cache().find(path);
        if (hit != cache().end()) return hit->second;
    }
    std::optional<std::vector<uint8_t>> bytes;
    if (!path.empty()) bytes = files.readAll(path);
    if (!bytes) {
        missing::report("skeleton", file);
        return nullptr;
    }
    std::string err;
    std::shared_ptr<SkeletonData> data = parse(*bytes, err);
    if (!data) {
        logOnce("skeleton-bad:" + path, "===>> skeleton \"" + file + "\" is malformed: " + err);
        missing::report("skeleton", file);
        return nullptr;
    }
    cache()[path] = data;
    return data;
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }
}  // namespace

namespace {
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

const std::vector<SkeletonData::Part>& SkeletonData::partsOf(const std::string& animation) const {
    auto it = animations.find(animation);
    return it != animations.end() && it->second.ownParts ? it->second.parts : parts;
}

SkeletonPose SkeletonData::poseAt(const std::string& animation, float time) const {
    auto it = animations.find(animation);
    if (it == animations.end() || it->second.keys.empty()) return {};
    const std::vector<Key>& keys = it->second.keys;
    if (time <= keys.front().t) return keys.front().pose;
    if (time >= keys.back().t) return keys.back().pose;
    size_t i = 1;
    while (keys[i].t <= time) ++i;  // keys.back().t > time stops it
    const Key& k0 = keys[i - 1];
    const Key& k1 = keys[i];
    float f = (time - k0.t) / (k1.t - k0.t);
    SkeletonPose p;
    p.scale = lerp(k0.pose.scale, k1.pose.scale, f);
    p.rotation = lerp(k0.pose.rotation, k1.pose.rotation, f);
    p.alpha = lerp(k0.pose.alpha, k1.pose.alpha, f);
    p.x = lerp(k0.pose.x, k1.pose.x, f);
    p.y = lerp(k0.pose.y, k1.pose.y, f);
    return p;
}

Skeleton::Skeleton() : made_(++g_made) { setAnchor(0.5f, 0.5f); }

Skeleton::~Skeleton() {
    if (listed_) unlist();
}

void Skeleton::list() {
    std::vector<Skeleton*>& v = animating();
    // Most join at the end: a skeleton starts playing soon after it is made.
    auto at = v.end();
    while (at != v.begin() && (*(at - 1))->made_ > made_) --at;
    const size_t place = static_cast<size_t>(at - v.begin());
    v.insert(at, this);
    listed_ = true;
    for (size_t* c : cursors()) {
        if (place <= *c) ++*c;
    }
}

void Skeleton::unlist() {
    std::vector<Skeleton*>& v = animating();
    auto at = std::find(v.begin(), v.end(), this);
    if (at == v.end()) return;
    const size_t place = static_cast<size_t>(at - v.begin());
    v.erase(at);
    listed_ = false;
    for (size_t* c : cursors()) {
        if (place < *c) --*c;
    }
}

bool Skeleton::playing() const {
    for (const Track& t : tracks_) {
        if (t.active) return true;
    }
    return false;
}

void Skeleton::stepAll(float dt) {
    // In creation order, every skeleton made before the step that plays at its turn (a listener
    // may start one further on). Those stepped are held until the end of the step; the room
    // for them is kept from frame to frame and taken out while in use, so that a step run from
    // inside gets its own.
    static std::vector<Skeleton*> kept;
    std::vector<Skeleton*> held;
    held.swap(kept);
    const uint64_t made = g_made;
    const std::vector<Skeleton*>& v = animating();
    size_t at = 0;
    cursors().push_back(&at);
    for (; at < v.size(); ++at) {
        Skeleton* s = v[at];
        if (s->made_ > made) break;  // made during the step: the rest are too
        s->retain();
        held.push_back(s);
        if (s->running()) s->advance(dt);
        // Done playing: off the list until an animation is set again.
        if (at < v.size() && v[at] == s && !s->playing()) {
            s->unlist();
            --at;
        }
    }
    cursors().pop_back();
    for (Skeleton* s : held) s->release();
    held.clear();
    kept.swap(held);
}

Skeleton* Skeleton::make(const std::string& jsonFile, const std::string& /*atlasFile*/, float scale) {
    Skeleton* s = create<Skeleton>();
    s->file_ = jsonFile;
    s->scale_ = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
    s->data_ = loadData(jsonFile);
    if (s->data_) {
        const Rect& b = s->data_->bounds;
        s->setContentSize(Size(b.w * s->scale_, b.h * s->scale_));
        // The origin sits on the anchor point, so positioning a skeleton places its origin.
        s->setAnchor(b.w > 0 ? -b.x / b.w : 0.5f, b.h > 0 ? -b.y / b.h : 0.5f);
    }
    return s;
}

void Skeleton::forgetFiles() { cache().clear(); }

bool Skeleton::hasAnimation(const std::string& name) const { return data_ && data_->animations.count(name) != 0; }

float Skeleton::duration(const std::string& name) const {
    if (!data_) return 0;
    auto it = data_->animations.find(name);
    return it == data_->animations.end() ? 0 : it->second.duration;
}

std::string Skeleton::describe() const {
    std::string out = Node::describe() + " \"" + file_ + "\"";
    if (!data_) return out + " empty";
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const Track& t = tracks_[i];
        if (t.name.empty()) continue;
        char buf[160];
        std::snprintf(buf, sizeof buf, " track%zu=%s%s t=%.3f%s", i, t.name.c_str(), t.loop ? "(loop)" : "",
                      static_cast<double>(t.time), t.active ? "" : " done");
        out += buf;
    }
    return out;
}

}  // namespace eng

namespace eng {

void Skeleton::clearTracks() {
    for (Track& t : tracks_) t = Track();
}

std::string Skeleton::animationName(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].active) return {};
    return tracks_[track].name;
}

void Skeleton::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track > 15) return;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    Track& t = tracks_[track];
    t = Track();
    if (!hasAnimation(name)) {
        logOnce("skeleton-anim:" + file_ + ":" + name, "===>> skeleton \"" + file_ + "\" has no animation \"" + name + "\"");
        return;
    }
    t.name = name;
    t.loop = loop;
    t.duration = duration(name);
    t.active = true;
    t.serial = ++serial_;
    if (!listed_) list();
}

void Skeleton::advance(float dt) {
    // Animations set by a listener during this step start with the next one.
    const uint64_t startSerial = serial_;
    const bool wasRunning = running();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (!tracks_[i].active || tracks_[i].serial > startSerial) continue;
        tracks_[i].time += dt;
        int fired = 0;
        // Fire once per completed loop; a listener that sets a new animation on this track
        // replaces it at once and the old one fires no more.
        while (tracks_[i].active && tracks_[i].time >= tracks_[i].duration) {
            Track& t = tracks_[i];
            uint64_t serial = t.serial;
            ++t.loops;
            int loops = t.loops;
            if (t.loop && t.duration > 0) {
                t.time -= t.duration;
                // A tiny duration from a file must not spin here: drop the loops beyond a bound.
                if (++fired >= kMaxLoopsPerStep) t.time = std::fmod(t.time, t.duration);
            } else {
                t.time = t.duration;
                t.active = false;
            }
            if (onComplete_) {
                CompleteFn fn = onComplete_;
                fn(static_cast<int>(i), loops);
                if (wasRunning && !running()) return;  // the listener took it out of the scene
            }
            if (i >= tracks_.size() || tracks_[i].serial != serial) break;
            if (tracks_[i].loop && tracks_[i].duration <= 0) break;
        }
    }
}

}  // namespace eng
