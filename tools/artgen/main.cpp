// Placeholder art generator: reads the asset manifest and writes every atlas (".plist" +
// ".png"), frame sheet, skeleton (".json" + ".atlas"), sound effect and music file into the
// output folder. Run by the build; see tools/artgen/CMakeLists.txt.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "manifest.h"
#include "outputs.h"
#include "raster.h"
#include "synth.h"

namespace {

// Handed to packAtlas for every atlas; the page itself is created with the w and h that packAtlas
// gives back.
constexpr int kAtlasWidth = 1024;

const char* kUsage =
    "usage: quillon_artgen --manifest FILE --out DIR [--font TTF] [--symbols TTF]\n"
    "Writes the atlases, frame sheets, skeletons, sounds and music the manifest lists into DIR.\n"
    "Labels are drawn with --font; the symbols it lacks with --symbols.\n";

// Replaces a file that is already there. If the open fails, the stream is already in a failed
// state, the write does nothing and the result is false, so no separate open check is needed.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Copies row by row because a surface row may be longer than its pixels: an image 100 wide has 400
// bytes a row, while the pitch may be larger. RGBA32 means bytes in the order R, G, B, A on either
// endianness, so a plain copy is enough.
bool savePng(const artgen::Image& img, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < img.h; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, img.at(0, y), static_cast<size_t>(img.w) * 4);
    }
    SDL_UnlockSurface(s);
    // IMG_SavePNG returns 0 on success. The result is kept so that the surface is freed on both
    // outcomes.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Returns the exit code 1 so that main can report and leave in one statement; wrong usage exits
// with 2 instead.
int fail(const std::string& what) {
    std::fprintf(stderr, "quillon_artgen: %s\n", what.c_str());
    return 1;
}

}  // namespace

// Stops at the first failure, and the files written before it stay in the folder. The output
// folder has to exist, since opening a file for writing does not create one.
int main(int argc, char** argv) {
    std::string manifestPath, outDir, fontPath, symbolPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without a value fails the i + 1 test and ends in the usage text. A
        // repeated option keeps its last value.
        if ((a == "--manifest" || a == "--out" || a == "--font" || a == "--symbols") && i + 1 < argc) {
            std::string v = argv[++i];
            (a == "--manifest" ? manifestPath : a == "--out" ? outDir : a == "--font" ? fontPath : symbolPath) = v;
        } else if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    artgen::Manifest m;
    std::string err;
    if (!artgen::loadManifest(manifestPath, m, err)) return fail(err);

    // A missing label font is only a warning, so the run goes on and still writes the pictures.
    artgen::Fonts fonts(fontPath, symbolPath);
    if (!fonts.ok()) std::fprintf(stderr, "quillon_artgen: no label font (\"%s\"); pictures get no labels\n", fontPath.c_str());
    const std::string dir = outDir + "/";

    // Puts the manifest path and the entry's line in front of the drawing error, as in
    // "art.txt:12: ...", so that a bad picture leads back to the line that asked for it.
    auto draw = [&](const artgen::PictureEntry& p, artgen::Image& img) {
        if (!artgen::drawPicture(p, fonts, img, err)) {
            err = manifestPath + ":" + std::to_string(p.line) + ": " + err;
            return false;
        }
        return true;
    };

    for (const artgen::AtlasEntry& atlas : m.atlases) {
        int w = 0, h = 0;
        std::vector<artgen::Placed> placed = artgen::packAtlas(atlas, kAtlasWidth, w, h);
        artgen::Image page(w, h);
        for (const artgen::Placed& p : placed) {
            artgen::Image img;
            if (!draw(*p.frame, img)) return fail(err);
            artgen::blitCopy(img, page, p.x, p.y);
        }
        // The plist is given the bare file name; only the paths used for writing carry the folder.
        const std::string png = atlas.name + ".png";
        if (!savePng(page, dir + png)) return fail("cannot write " + dir + png + ": " + IMG_GetError());
        if (!writeFile(dir + atlas.name + ".plist", artgen::plistText(png, placed, w, h)))
            return fail("cannot write " + dir + atlas.name + ".plist");
    }
    // A texture's name is used as the file name as it stands, so the manifest has to include the
    // extension, unlike an atlas name.
    for (const artgen::PictureEntry& t : m.textures) {
        artgen::Image img;
        if (!draw(t, img)) return fail(err);
        if (!savePng(img, dir + t.name)) return fail("cannot write " + dir + t.name);
    }
    for (const artgen::SkeletonEntry& s : m.skeletons) {
        if (!writeFile(dir + s.name + ".json", artgen::skeletonJson(s)) ||
            !writeFile(dir + s.name + ".atlas", artgen::skeletonAtlasText(s)))
            return fail("cannot write skeleton " + s.name);
    }
    for (const artgen::SoundEntry& s : m.sounds) {
        if (!writeFile(dir + s.name, artgen::wavBytes(artgen::synthEffect(s), artgen::kEffectRate)))
            return fail("cannot write " + dir + s.name);
    }
    for (const artgen::MusicEntry& mu : m.musics) {
        if (!writeFile(dir + mu.name, artgen::musicBytes(mu))) return fail("cannot write " + dir + mu.name);
    }
    std::printf("quillon_artgen: %zu atlases, %zu sheets, %zu skeletons, %zu sounds, %zu music files in %s\n", m.atlases.size(),
                m.textures.size(), m.skeletons.size(), m.sounds.size(), m.musics.size(), outDir.c_str());
    return 0;
}
