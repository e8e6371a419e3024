// The desktop window: shows the frame stretched to the window (x and y separately, as the
// phone's exact fit does), turns the mouse into one touch, Escape and Backspace into the back
// key, and minimising or losing focus into the app's background. The frame is drawn either by
// OpenGL ES in the window's own context (openGles) or by the software renderer (open).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/input_script.h"
#include "engine/sprite.h"
#include "engine/types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace eng::sdl {

class SoftRenderer;

class Window {
public:
    struct Options {
        int width = 480, height = 800;
        std::string title = "Quillon";
        bool resizable = true;
    };

    // What a window with an OpenGL ES context shows: a frame drawn in that context.
    class GlFrame {
    public:
        virtual ~GlFrame() = default;
        // Draws the finished frame into the current framebuffer, stretched to width x height.
        virtual void presentTo(int width, int height) = 0;
        // presentTo, then reads that framebuffer back: RGBA, top row first.
        virtual std::optional<Image> readWindow(int width, int height) = 0;
    };

    // Starts SDL video and opens the window showing the software renderer's framebuffer; null
    // (with the reason) when there is no display.
    static std::unique_ptr<Window> open(SoftRenderer& framebuffer, const Options& options, std::string* error = nullptr);
    // Opens the window with an OpenGL ES 2 context, current on this thread; null (with the
    // reason) when there is no display or no such context can be made. It shows nothing
    // until setGlFrame.
    static std::unique_ptr<Window> openGles(const Options& options, std::string* error = nullptr);
    void setGlFrame(GlFrame* frame) { glFrame_ = frame; }
    bool gles() const { return gl_ != nullptr; }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: input goes to the runtime's input router, background and
    // foreground to the application. False once the window was asked to close.
    bool pumpEvents();
    void handle(const SDL_Event& e);
    // Shows the framebuffer.
    void present();
    // What the window shows, read back from it: window-sized RGBA, top row first.
    std::optional<Image> readBack();

    void setTitle(const std::string& title);
    // Window size in its own coordinates (those of mouse events); the runtime's frame size.
    Size size() const;
    bool inBackground() const { return background_; }
    bool closeRequested() const { return closing_; }
    uint32_t id() const;

    // Puts a mouse event for this design point into SDL's queue, as if the player did it, so
    // scripted input takes the same path as a real mouse.
    enum class Mouse { Press, Move, Release };
    void pushMouse(Mouse event, Vec2 design);
    void pushKey(int sdlKeycode);  // a key press and its release
    // Focus lost (background) or gained (foreground), through the window's own events.
    void pushFocus(bool gained);

private:
    Window() = default;
    static std::unique_ptr<Window> create(const Options& options, uint32_t flags, std::string* error);
    void updateFrameSize();
    Vec2 toDesign(int x, int y) const;
    void goBackground();
    void goForeground();

    SoftRenderer* fb_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    void* gl_ = nullptr;  // the OpenGL ES context, when the window has one
    GlFrame* glFrame_ = nullptr;
    bool pressed_ = false;
    Vec2 last_;  // design point of the touch in progress
    bool background_ = false;
    bool closing_ = false;
    bool typing_ = false;
};

// Scripted input through the window's event queue, as the mouse and keyboard would give it.
class WindowScriptDriver : public ScriptDriver {
public:
    explicit WindowScriptDriver(Window& w) : w_(w) {}
    void touchDown(Vec2 p) override { w_.pushMouse(Window::Mouse::Press, p); }
    void touchMove(Vec2 p) override { w_.pushMouse(Window::Mouse::Move, p); }
    void touchUp(Vec2 p) override { w_.pushMouse(Window::Mouse::Release, p); }
    void back() override;
    // Focus goes, real time passes with the window still answering, focus comes back.
    void background(double seconds) override;

private:
    Window& w_;
};

}  // namespace eng::sdl
