/*
 * Shows finished frames in an SDL window and turns SDL events into touches, keys, text input and
 * background or foreground calls on the runtime. A window works one of two ways: with a renderer
 * and a texture filled from the software framebuffer, or with an OpenGL ES context whose frames
 * glFrame_ supplies. The host alternates pumpEvents, which empties the queue through handle, with
 * present. Scripted input is pushed into the same SDL queue, so it takes the same path as a real
 * mouse or keyboard and has no effect until the next pumpEvents.
 */
#include "engine/sdl/window.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/textfield.h"

namespace eng::sdl {

// SDL counts subsystem starts, and the destructor gives back exactly the one taken here. If the
// start itself fails no Window exists yet, so nothing is given back.
std::unique_ptr<Window> Window::create(const Options& options, uint32_t flags, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // From here on an early return, here or in the callers, runs the destructor, which frees
    // whatever was made so far.
    std::unique_ptr<Window> w(new Window());
    flags |= SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!w->window_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return w;
}

std::unique_ptr<Window> Window::open(SoftRenderer& framebuffer, const Options& options, std::string* error) {
    std::unique_ptr<Window> w = create(options, 0, error);
    if (!w) return nullptr;
    w->fb_ = &framebuffer;
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture
    // for the stretched frame to be smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The texture takes the framebuffer's size, not the window's, and keeps it: resizing the
    // window only changes how far the frame is stretched.
    w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, framebuffer.width(),
                                    framebuffer.height());
    if (!w->texture_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The frame replaces what is under it, so its alpha values do not matter on screen.
    SDL_SetTextureBlendMode(w->texture_, SDL_BLENDMODE_NONE);
    // Typing is on only while a text field holds the keyboard.
    SDL_StopTextInput();
    w->updateFrameSize();
    return w;
}

std::unique_ptr<Window> Window::openGles(const Options& options, std::string* error) {
    // Setting GL attributes needs the video subsystem running, and create starts it only later.
    // This extra start is given back on every way out below.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The frame is drawn offscreen with its own stencil; the window only shows it.
    SDL_GL_ResetAttributes();
    // Attributes are read when the window and its context are made, so all of them come before
    // create.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<Window> w = create(options, SDL_WINDOW_OPENGL, error);
    if (w) w->gl_ = SDL_GL_CreateContext(w->window_);
    if (w && !w->gl_ && error) *error = SDL_GetError();
    if (w && w->gl_ && SDL_GL_MakeCurrent(w->window_, w->gl_) != 0) {
        // The message is taken before the reset, since the clean-up calls could replace it.
        if (error) *error = SDL_GetError();
        w.reset();
    }
    if (!w || !w->gl_) {
        // The window the caller opens instead must not ask for OpenGL ES.
        w.reset();
        // The destructor resets the attributes only if it had a context; this covers a window or
        // context that was never made.
        SDL_GL_ResetAttributes();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Video keeps running on the start that create took for the window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Frames are paced by the host; waiting for the display as well is harmless where it works.
    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();
    w->updateFrameSize();
    return w;
}

// Things go in reverse order of their making: the context before its window, the texture before
// its renderer, which would otherwise destroy it first.
Window::~Window() {
    if (typing_) SDL_StopTextInput();
    if (gl_) {
        SDL_GL_DeleteContext(gl_);
        SDL_GL_ResetAttributes();  // a window opened after this one asks for no OpenGL ES
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t Window::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// In screen coordinates, the unit of SDL's mouse events. The drawable size in pixels, used for GL
// frames, can differ.
Size Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void Window::updateFrameSize() {
    const Size s = size();
    // A window without area leaves the last good frame size in place.
    if (s.w > 0 && s.h > 0) rt().setFrameSize(s);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

Vec2 Window::toDesign(int x, int y) const { return rt().viewToDesign(Vec2(static_cast<float>(x), static_cast<float>(y))); }

// Minimizing can bring both a minimize and a focus-lost event; the flag lets the application hear
// of it once. A held touch is cancelled first, at its last position, and the button release that
// may follow is then ignored.
void Window::goBackground() {
    if (background_) return;
    background_ = true;
    if (pressed_) {
        pressed_ = false;
        rt().input().touchCancelled(last_);
    }
    if (Application* app = rt().application()) app->onBackground();
}

void Window::goForeground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = rt().application()) app->onForeground();
}

// Typing is matched to the keyboard owner before the queue is read, so a field opened by one of
// these events gets text input from the next call. The queue is emptied even when the window is
// closing.
bool Window::pumpEvents() {
    // Text input follows the keyboard owner, which the game opens and closes at will.
    const bool wantTyping = rt().platform().keyboardTarget() != nullptr;
    if (wantTyping != typing_) {
        typing_ = wantTyping;
        if (typing_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return !closing_;
}

void Window::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closing_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: updateFrameSize(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: goBackground(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: goForeground(); break;
                case SDL_WINDOWEVENT_CLOSE: closing_ = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // One touch at a time: a second press before the release is dropped.
            if (e.button.windowID != id() || e.button.button != SDL_BUTTON_LEFT || pressed_) break;
            pressed_ = true;
            last_ = toDesign(e.button.x, e.button.y);
            rt().input().touchBegan(last_);
            break;
        case SDL_MOUSEMOTION:
            // Only drags: the pointer merely passing over the window is no touch.
            if (e.motion.windowID != id() || !pressed_ || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            last_ = toDesign(e.motion.x, e.motion.y);
            rt().input().touchMoved(last_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != id() || e.button.button != SDL_BUTTON_LEFT || !pressed_) break;
            pressed_ = false;
            rt().input().touchEnded(toDesign(e.button.x, e.button.y));
            break;
        case SDL_TEXTINPUT:
            // The field is looked up for each event, because an earlier one in the same batch may
            // have ended the input.
            if (TextField* f = rt().platform().keyboardTarget()) f->insertText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Repeats pass only while typing, so a held Backspace goes on deleting.
            if (e.key.repeat == 0 || typing_) {
                TextField* f = rt().platform().keyboardTarget();
                if (f && e.key.keysym.sym == SDLK_BACKSPACE) f->deleteBackward();
                if (f && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) f->endInput();
            }
            break;
        case SDL_KEYUP: {
            const SDL_Keycode k = e.key.keysym.sym;
            // While typing, Backspace edits the text; Escape is still the back key.
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || (k == SDLK_BACKSPACE && !typing_)) {
                rt().input().keyReleased(Key::Back);
            }
            break;
        }
        default: break;
    }
}

void Window::present() {
    if (gl_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (glFrame_ && w > 0 && h > 0) glFrame_->presentTo(w, h);
        SDL_GL_SwapWindow(window_);
        return;
    }
    // Four bytes a pixel: a framebuffer 640 wide has rows of 2560 bytes.
    SDL_UpdateTexture(texture_, nullptr, fb_->pixels(), fb_->width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// Draws the frame anew and reads it before showing it, because the back buffer's content is
// undefined after a present. Each successful call therefore also presents a frame.
std::optional<Image> Window::readBack() {
    if (gl_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (!glFrame_ || w <= 0 || h <= 0) return std::nullopt;
        std::optional<Image> img = glFrame_->readWindow(w, h);
        SDL_GL_SwapWindow(window_);
        return img;
    }
    SDL_UpdateTexture(texture_, nullptr, fb_->pixels(), fb_->width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) == 0;
    SDL_RenderPresent(renderer_);
    if (!ok) {
        log("===>> window: cannot read the window back: %s", SDL_GetError());
        return std::nullopt;
    }
    // Alpha is every fourth byte (3, 7, 11 and so on); setting it makes the image opaque whatever
    // the renderer returned.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

// Scales design units to window coordinates and flips y, which grows upwards in the design. With a
// 1000 x 500 design in a 500 x 250 window, (200, 400) becomes x = 100 and y = (500 - 400) * 250 /
// 500 = 50. Fractions are cut off.
void Window::pushMouse(Mouse event, Vec2 design) {
    const Size s = size();
    const Size d = rt().designSize();
    const int x = static_cast<int>(design.x * s.w / d.w);
    const int y = static_cast<int>((d.h - design.y) * s.h / d.h);
    SDL_Event e{};
    if (event == Mouse::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id();
        // Without the held button in its state, handle would take the move for mere hovering and
        // drop it.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        const bool press = event == Mouse::Press;
        e.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Both halves are needed: handle edits text on the press but reports the back key on the release.
void Window::pushKey(int sdlKeycode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sdlKeycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void Window::pushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void WindowScriptDriver::back() { w_.pushKey(SDLK_ESCAPE); }

// The focus loss is pumped at once, so the application is in the background before the wait
// starts. The wait keeps pumping about every 10 ms and ends early if the window is closing. The
// focus gain is only queued, so the return happens in the host's next pumpEvents.
void WindowScriptDriver::background(double seconds) {
    w_.pushFocus(false);
    w_.pumpEvents();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until && w_.pumpEvents()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    w_.pushFocus(true);
}

}  // namespace eng::sdl
