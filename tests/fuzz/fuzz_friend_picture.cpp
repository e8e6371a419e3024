// A downloaded friend picture: the reply body goes the way a real download takes (size read
// from the header first, then the decoder) into the texture cache under the friend's id.
//
// Checked after every input: a picture is kept only when it decodes to the size its header
// gave, within the bound for friend pictures, with one RGBA quadruple per pixel.
#include "CResource.h"
#include "Fuzz_Core.h"
#include "engine/http.h"
#include "engine/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    static const char kId[] = "1234567890";
    eng::TextureStore& store = eng::rt().textures();
    store.remove(kId);

    eng::HttpResponse r;
    r.exists = true;
    r.succeeded = true;
    r.status = 200;
    r.tag = kId;
    r.body.assign(data, data + size);
    g_Resource.onHttpRequestCompleted(r);

    int w = 0, h = 0;
    const bool sized = eng::Image::peekSize(data, size, w, h);
    if (const eng::Texture* t = store.find(kId)) {
        FUZZ_CHECK(sized);
        FUZZ_CHECK(w <= CResource::PICTURE_MAX_PIXELS && h <= CResource::PICTURE_MAX_PIXELS);
        FUZZ_CHECK(t->pixels().w == static_cast<float>(w) && t->pixels().h == static_cast<float>(h));
        const eng::Image* img = t->image();
        FUZZ_CHECK(img && img->width == w && img->height == h);
        FUZZ_CHECK(img->rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        store.remove(kId);
    }
    return 0;
}
