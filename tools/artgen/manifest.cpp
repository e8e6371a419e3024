/*
 * Turns the manifest text into a Manifest, one line at a time: a line is cut into tokens, its
 * first token selects the kind of entry, and a parse function checks the rest. Entries are nested
 * by order alone, so frames go to the latest atlas, looks and anims to the open skeleton, and
 * voices to the open music. Each parser returns false with a reason in err, and parseManifest adds
 * the line number and loadManifest the path. The lookups at namespace level serve users of the
 * finished Manifest.
 */
#include "manifest.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// quoted tells a label from an option, since the quotes themselves are cut off: "a=b" in quotes is
// a label, without them a key and its value.
struct Token {
    std::string text;
    bool quoted = false;
};

// A quote opens a quoted token only at the token's start, so key="a b" gives the two tokens key="a
// and b". There is no escape for a quote inside quotes. A '#' is not special here, because colours
// start with one; comment lines are dropped before this call.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& err) {
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                err = "unclosed quote";
                return false;
            }
            t.text = line.substr(i + 1, end - i - 1);
            t.quoted = true;
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            t.text = line.substr(i, end - i);
            i = end;
        }
        out.push_back(t);
    }
    return true;
}

// The whole string has to be a number, so "1.5s" is refused. strtod also accepts "inf" and "nan",
// which the isfinite test turns away; out is untouched on failure.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Takes decimal whole numbers from -1000000 to 1000000. A number too big for long comes back from
// strtol as its limit, which the range test refuses as well.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// "64x32" gives w 64 and h 32. The cut is at the first x, so "64x32x2" leaves "32x2" for the
// height and is refused. w may already be changed when the height turns out bad, so use the
// outputs only on true.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    if (!parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
    return w > 0 && h > 0 && w <= 2048 && h <= 2048;
}

// "#ff8000" gives 255, 128, 0 with alpha 255, and "#ff800080" the same colour with alpha 128. The
// digits are checked first, so strtol in byte() can't stop early and c stays unchanged on failure.
bool parseColour(const std::string& s, Colour& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    auto byte = [&](size_t at) { return static_cast<uint8_t>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)); };
    c.r = byte(1);
    c.g = byte(3);
    c.b = byte(5);
    c.a = s.size() == 9 ? byte(7) : 255;
    return true;
}

// A picture line passes only with a shape from this set, so a new shape has to be added here
// before a manifest can use it.
const std::set<std::string>& shapes() {
    static const std::set<std::string> s = {
        "rect",   "rrect", "circle",  "ring",   "diamond", "triangle", "star",  "star4", "heart", "hex",   "arrowl", "arrowr",
        "arrowd", "check", "cross",   "plus",   "glow",    "gradient", "frame", "none",  "tile",  "bolt",  "sheet",  "charsheet",
        "hud",    "hole",  "crown",   "blob",   "person",  "candy",    "bug",   "gift",  "burst", "cake",  "bitten", "oct",
        "shield", "cube",  "scallop", "arrowv", "arrowh",  "tag",      "pill",  "medal", "bust",  "donut", "split"};
    return s;
}

// Shared by sounds and voices, though parseVoice refuses "noise" on top of this check.
const std::set<std::string>& waves() {
    static const std::set<std::string> s = {"sine", "square", "triangle", "saw", "noise"};
    return s;
}

const std::set<std::string>& motions() {
    static const std::set<std::string> s = {"none",  "pulse", "pop",  "spin",   "bob",    "fade",
                                            "flash", "swing", "grow", "hidden", "popfade"};
    return s;
}

// NAME WxH SHAPE COLOUR [key=value]... ["LABEL"]
bool parsePicture(const std::vector<Token>& t, size_t first, PictureEntry& p, std::string& err) {
    // first is the index of NAME, so the four required tokens end at first + 3 and the options
    // start at first + 4.
    if (t.size() < first + 4) {
        err = "expected NAME WxH SHAPE COLOUR";
        return false;
    }
    p.name = t[first].text;
    if (!parseSize(t[first + 1].text, p.w, p.h)) {
        err = "bad size \"" + t[first + 1].text + "\" (WxH, 1..2048)";
        return false;
    }
    p.shape = t[first + 2].text;
    if (!shapes().count(p.shape)) {
        err = "unknown shape \"" + p.shape + "\"";
        return false;
    }
    if (!parseColour(t[first + 3].text, p.colour)) {
        err = "bad colour \"" + t[first + 3].text + "\" (#rrggbb or #rrggbbaa)";
        return false;
    }
    // Options and the label may come in any order, since only the quotes tell them apart.
    for (size_t i = first + 4; i < t.size(); ++i) {
        if (t[i].quoted) {
            if (!p.label.empty()) {
                err = "two labels";
                return false;
            }
            p.label = t[i].text;
            continue;
        }
        size_t eq = t[i].text.find('=');
        if (eq == std::string::npos || eq == 0) {
            err = "expected key=value, got \"" + t[i].text + "\"";
            return false;
        }
        std::string key = t[i].text.substr(0, eq);
        std::string value = t[i].text.substr(eq + 1);
        // Just these colour options are checked while parsing, so that a mistake in them is
        // reported with its line. Other keys are stored as they are, whatever their name or value.
        if (key == "c2" || key == "text" || key == "tline") {
            Colour c;
            if (!parseColour(value, c)) {
                err = "bad colour in " + key;
                return false;
            }
        }
        // A key given twice keeps its last value.
        p.opts[key] = value;
    }
    return true;
}

// The duration must be above 0 and at most 60 seconds. After it, a token without '=' is a motion
// and one with '=' an option; what the line leaves out keeps the value AnimEntry started with.
// Whether the look exists is checked by parseManifest, which knows the skeleton.
bool parseAnim(const std::vector<Token>& t, AnimEntry& a, std::string& err) {
    if (t.size() < 3) {
        err = "expected anim NAME SECONDS [MOTION] [x= y= s= a= look=]";
        return false;
    }
    a.name = t[1].text;
    if (!parseFloat(t[2].text, a.seconds) || a.seconds <= 0 || a.seconds > 60) {
        err = "bad duration \"" + t[2].text + "\"";
        return false;
    }
    for (size_t i = 3; i < t.size(); ++i) {
        const std::string& s = t[i].text;
        size_t eq = s.find('=');
        if (eq == std::string::npos) {
            if (!motions().count(s)) {
                err = "unknown motion \"" + s + "\"";
                return false;
            }
            a.motion = s;
            continue;
        }
        std::string key = s.substr(0, eq);
        if (key == "look") {
            a.look = s.substr(eq + 1);
            if (a.look.empty()) {
                err = "look= needs the name of a look of the skeleton";
                return false;
            }
            continue;
        }
        float v = 0;
        if (!parseFloat(s.substr(eq + 1), v)) {
            err = "bad number in \"" + s + "\"";
            return false;
        }
        if (key == "x") a.x = v;
        else if (key == "y") a.y = v;
        else if (key == "s") a.scale = v;
        else if (key == "a") a.alpha = v;
        else {
            err = "unknown anim option \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// The length is limited to 10 seconds and frequencies to above 0 and up to 10000 Hz. Unlike in a
// picture, an unknown option is an error here.
bool parseSound(const std::vector<Token>& t, SoundEntry& s, std::string& err) {
    if (t.size() < 5) {
        err = "expected sound NAME SECONDS WAVE HZ";
        return false;
    }
    s.name = t[1].text;
    if (!parseFloat(t[2].text, s.seconds) || s.seconds <= 0 || s.seconds > 10) {
        err = "bad duration";
        return false;
    }
    s.wave = t[3].text;
    if (!waves().count(s.wave)) {
        err = "unknown wave \"" + s.wave + "\"";
        return false;
    }
    if (!parseFloat(t[4].text, s.hz) || s.hz <= 0 || s.hz > 10000) {
        err = "bad frequency";
        return false;
    }
    // The envelope used when the line has no env= option.
    s.env = "decay";
    for (size_t i = 5; i < t.size(); ++i) {
        const std::string& o = t[i].text;
        size_t eq = o.find('=');
        if (eq == std::string::npos) {
            err = "expected key=value, got \"" + o + "\"";
            return false;
        }
        std::string key = o.substr(0, eq), value = o.substr(eq + 1);
        bool ok = true;
        // Each branch only sets ok, so that a bad value gets one common message below, with the
        // whole option quoted in it.
        if (key == "to") ok = parseFloat(value, s.toHz) && s.toHz > 0 && s.toHz <= 10000;
        else if (key == "env") {
            static const std::set<std::string> envs = {"click", "pluck", "decay", "swell", "flat", "beeps"};
            s.env = value;
            ok = envs.count(value) != 0;
        } else if (key == "vib") ok = parseFloat(value, s.vibrato) && s.vibrato >= 0;
        else if (key == "gain") ok = parseFloat(value, s.gain) && s.gain > 0 && s.gain <= 1;
        else if (key == "notes") {
            // "440,550" gives two notes. An empty item, as in "440,,550", fails parseFloat and
            // refuses the sound. A bad item is still pushed, which does no harm because the entry
            // is then dropped.
            std::stringstream ss(value);
            std::string item;
            while (std::getline(ss, item, ',')) {
                float hz = 0;
                if (!parseFloat(item, hz) || hz <= 0 || hz > 10000) ok = false;
                s.notes.push_back(hz);
            }
            ok = ok && !s.notes.empty();
        } else {
            err = "unknown sound option \"" + key + "\"";
            return false;
        }
        if (!ok) {
            err = "bad value in \"" + o + "\"";
            return false;
        }
    }
    return true;
}

// Needs at least one note. The gain must be above 0 and at most 1.
bool parseVoice(const std::vector<Token>& t, VoiceEntry& v, std::string& err) {
    if (t.size() < 4) {
        err = "expected voice WAVE GAIN NOTE:BEATS...";
        return false;
    }
    v.wave = t[1].text;
    if (!waves().count(v.wave) || v.wave == "noise") {
        err = "bad voice wave \"" + v.wave + "\"";
        return false;
    }
    if (!parseFloat(t[2].text, v.gain) || v.gain <= 0 || v.gain > 1) {
        err = "bad voice gain";
        return false;
    }
    for (size_t i = 3; i < t.size(); ++i) {
        const std::string& s = t[i].text;
        size_t colon = s.find(':');
        NoteEntry n;
        // The order matters: the colon test comes first because the cuts on both sides depend on
        // it. "C5:1.5" is C5 for one and a half beats, and "-:2" a rest of two beats with hz 0.
        if (colon == std::string::npos || !noteFrequency(s.substr(0, colon), n.hz) || !parseFloat(s.substr(colon + 1), n.beats) ||
            n.beats <= 0) {
            err = "bad note \"" + s + "\" (NOTE:BEATS, NOTE like C5, F#4, Bb3 or -)";
            return false;
        }
        v.notes.push_back(n);
    }
    return true;
}

}  // namespace

std::string PictureEntry::opt(const std::string& key, const std::string& fallback) const {
    auto it = opts.find(key);
    return it == opts.end() ? fallback : it->second;
}

// A value that parseInt refuses, such as "12px", gives the fallback instead of an error.
int PictureEntry::optInt(const std::string& key, int fallback) const {
    int v = 0;
    return parseInt(opt(key), v) ? v : fallback;
}

// The pair is written like a size, "8x4", and obeys the limits of parseSize: both numbers from 1
// to 2048, so a zero or negative part gives false.
bool PictureEntry::optPair(const std::string& key, int& a, int& b) const { return has(key) && parseSize(opt(key), a, b); }

// The length of the piece is that of its longest voice: voices of 4 and 6 beats give 6. Rests
// count too, since they carry beats like any note.
float MusicEntry::beats() const {
    float most = 0;
    for (const VoiceEntry& v : voices) {
        float sum = 0;
        for (const NoteEntry& n : v.notes) sum += n.beats;
        if (sum > most) most = sum;
    }
    return most;
}

// Returns a pointer into this Manifest, so it is good only while the entries stay in place. atlas
// may be null when the caller doesn't need the name, and it is left alone when nothing is found.
const PictureEntry* Manifest::findFrame(const std::string& name, std::string* atlas) const {
    for (const AtlasEntry& a : atlases) {
        for (const PictureEntry& f : a.frames) {
            if (f.name == name) {
                if (atlas) *atlas = a.name;
                return &f;
            }
        }
    }
    // parseManifest also copies each part into its atlas, so for a Manifest it has filled the loop
    // above finds the part first.
    for (const SkeletonEntry& s : skeletons) {
        if (s.part.name == name) {
            if (atlas) *atlas = s.atlas;
            return &s.part;
        }
    }
    return nullptr;
}

// The look "happy" of the skeleton "cat" is the frame "skel_cat_happy.png". parseManifest names
// the atlas frames through this same method, which keeps both sides in step.
std::string SkeletonEntry::lookFrame(const std::string& look) const { return "skel_" + name + "_" + look + ".png"; }

const SkeletonEntry* Manifest::findSkeleton(const std::string& name) const {
    for (const SkeletonEntry& s : skeletons) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Reads a letter A to G, an optional # or b, and one octave digit; "-" is a rest and gives 0 Hz.
// Lower case letters are refused.
bool noteFrequency(const std::string& note, float& hz) {
    if (note == "-") {
        hz = 0;
        return true;
    }
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return false;
    int semis = base[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semis;
        ++i;
    } else if (note[i] == 'b') {
        --semis;
        ++i;
    }
    int octave = 0;
    // The digit has to be the last character, which refuses "C#" with no octave as well as "C10".
    if (i != note.size() - 1 || !std::isdigit(static_cast<unsigned char>(note[i]))) return false;
    octave = note[i] - '0';
    // Octaves start at C, and A4 is note 69 at 440 Hz: (4 + 1) * 12 + 9 = 69. Bb3 is (3 + 1) * 12
    // + 11 - 1 = 58, about 233 Hz. A flat C goes below its octave, so Cb4 is 59, the same as B3.
    int midi = (octave + 1) * 12 + semis;
    hz = 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
    return true;
}

// Starts from an empty Manifest, so nothing of the caller's old contents survives. On failure out
// holds the entries read before the bad line and should not be used.
bool parseManifest(const std::string& text, Manifest& out, std::string& err) {
    out = Manifest();
    std::set<std::string> pictureNames, fileNames;
    // The open entries that following lines add to. They point into vectors, where a push_back may
    // move the elements, so each one is taken anew right after its own vector grows.
    AtlasEntry* atlas = nullptr;
    SkeletonEntry* skeleton = nullptr;
    MusicEntry* music = nullptr;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        err = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    // Claims an output file name; false means that an earlier entry has claimed it.
    auto newFile = [&](const std::string& name) { return fileNames.insert(name).second; };

    while (std::getline(in, line)) {
        ++number;
        // The file is read in binary, so CR LF endings leave a CR here. On an otherwise blank line
        // it would pass the blank test below yet give no token, and t[0] would not exist.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::vector<Token> t;
        std::string why;
        if (!tokenize(line, t, why)) return fail(why);
        const std::string& kw = t[0].text;

        // Any line but anim or look closes the skeleton, and any line but voice closes the music.
        // Blank and comment lines never get here, so they may stand between. Because an atlas line
        // closes the skeleton too, the current atlas is still the skeleton's own when a look adds
        // its frame.
        if (kw != "anim" && kw != "look") skeleton = kw == "skeleton" ? skeleton : nullptr;
        if (kw != "voice") music = kw == "music" ? music : nullptr;

        if (kw == "atlas") {
            if (t.size() != 2) return fail("expected atlas NAME");
            if (!newFile(t[1].text + ".plist")) return fail("atlas \"" + t[1].text + "\" twice");
            out.atlases.push_back(AtlasEntry());
            atlas = &out.atlases.back();
            atlas->name = t[1].text;
            atlas->line = number;
        } else if (kw == "frame") {
            if (!atlas) return fail("frame before any atlas");
            PictureEntry p;
            if (!parsePicture(t, 1, p, why)) return fail(why);
            // Frame names are unique across all atlases, not just within one, which is what lets
            // findFrame search by name alone. Skeleton parts and looks share the same set.
            if (!pictureNames.insert(p.name).second) return fail("frame \"" + p.name + "\" twice");
            p.line = number;
            atlas->frames.push_back(p);
        } else if (kw == "texture") {
            PictureEntry p;
            if (!parsePicture(t, 1, p, why)) return fail(why);
            // Checked against file names, not frame names, so a texture may be called the same as
            // a frame.
            if (!newFile(p.name)) return fail("file \"" + p.name + "\" twice");
            p.line = number;
            out.textures.push_back(p);
        } else if (kw == "skeleton") {
            if (!atlas) return fail("skeleton before any atlas (its part frame needs one)");
            SkeletonEntry s;
            if (!parsePicture(t, 1, s.part, why)) return fail(why);
            // The line is parsed as a picture under the skeleton's name, which then moves to
            // s.name: "cat" gets the part frame "skel_cat.png".
            s.name = s.part.name;
            s.part.name = "skel_" + s.name + ".png";
            s.part.line = number;
            s.atlas = atlas->name;
            s.line = number;
            if (!newFile(s.name + ".json")) return fail("skeleton \"" + s.name + "\" twice");
            if (!pictureNames.insert(s.part.name).second) return fail("frame \"" + s.part.name + "\" twice");
            // A copy goes into the current atlas, so the part is packed and drawn like any other
            // frame.
            atlas->frames.push_back(s.part);
            out.skeletons.push_back(s);
            skeleton = &out.skeletons.back();
        } else if (kw == "look") {
            if (!skeleton) return fail("look outside a skeleton");
            PictureEntry p;
            if (!parsePicture(t, 1, p, why)) return fail(why);
            for (const PictureEntry& other : skeleton->looks) {
                if (other.name == p.name) return fail("look \"" + p.name + "\" twice");
            }
            p.line = number;
            skeleton->looks.push_back(p);
            // The look keeps its short name in the skeleton, for anims to refer to, while the copy
            // in the atlas gets the full frame name.
            PictureEntry frame = p;
            frame.name = skeleton->lookFrame(p.name);
            // Still needed after the check for equal looks, because names can meet across
            // skeletons: the look "happy" of "cat" and the part of a skeleton "cat_happy" are both
            // "skel_cat_happy.png".
            if (!pictureNames.insert(frame.name).second) return fail("frame \"" + frame.name + "\" twice");
            atlas->frames.push_back(frame);
        } else if (kw == "anim") {
            if (!skeleton) return fail("anim outside a skeleton");
            AnimEntry a;
            if (!parseAnim(t, a, why)) return fail(why);
            // An anim without look= passes. Otherwise the name must be among the looks read so far
            // for this skeleton, so look lines have to come before the anims that use them.
            bool known = a.look.empty();
            for (const PictureEntry& l : skeleton->looks) known = known || l.name == a.look;
            if (!known) return fail("anim \"" + a.name + "\" has no look \"" + a.look + "\" (a look line comes first)");
            for (const AnimEntry& other : skeleton->anims) {
                if (other.name == a.name) return fail("anim \"" + a.name + "\" twice");
            }
            a.line = number;
            skeleton->anims.push_back(a);
        } else if (kw == "sound") {
            SoundEntry s;
            if (!parseSound(t, s, why)) return fail(why);
            if (!newFile(s.name)) return fail("file \"" + s.name + "\" twice");
            s.line = number;
            out.sounds.push_back(s);
        } else if (kw == "music") {
            if (t.size() != 3) return fail("expected music NAME BPM");
            MusicEntry m;
            m.name = t[1].text;
            if (!parseFloat(t[2].text, m.bpm) || m.bpm < 30 || m.bpm > 300) return fail("bad tempo");
            if (!newFile(m.name)) return fail("file \"" + m.name + "\" twice");
            m.line = number;
            out.musics.push_back(m);
            music = &out.musics.back();
        } else if (kw == "voice") {
            if (!music) return fail("voice outside a music");
            VoiceEntry v;
            if (!parseVoice(t, v, why)) return fail(why);
            music->voices.push_back(v);
        } else {
            return fail("unknown keyword \"" + kw + "\"");
        }
    }
    // Can only be checked at the end, since voices follow their music line. The message uses the
    // entry's own line, because number has moved on to the last line by now.
    for (const MusicEntry& m : out.musics) {
        if (m.voices.empty()) {
            err = "line " + std::to_string(m.line) + ": music \"" + m.name + "\" has no voice";
            return false;
        }
    }
    return true;
}

bool loadManifest(const std::string& path, Manifest& out, std::string& err) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        err = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    if (!parseManifest(ss.str(), out, err)) {
        err = path + ": " + err;
        return false;
    }
    return true;
}

}  // namespace artgen
