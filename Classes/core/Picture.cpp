/*
 * Makes a sprite from an atlas frame or a picture file, and narrows what it shows to a given width
 * and height.
 */
#include "Picture.h"

#include "engine/files.h"
#include "engine/runtime.h"

eng::Sprite* Make_Picture(const std::string& name) {
    if (eng::rt().frames().find(name)) return eng::Sprite::withFrame(name);
    // The store reports a missing file once.
    eng::Texture* texture = eng::rt().textures().load(name);
    return eng::Sprite::withTexture(texture);
}

void Set_Picture_Rect(eng::Sprite* sprite, float w, float h) {
    if (!sprite || !sprite->texture()) return;
    // A negative width becomes an empty strip.
    if (w < 0) w = 0;
    const eng::Rect r = sprite->textureRect();
    sprite->setTextureRect(eng::Rect(r.x, r.y, w, h));
}
