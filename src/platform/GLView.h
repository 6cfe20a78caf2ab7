// SPDX-License-Identifier: MIT
#pragma once

#include "platform/EventForwarder.h"
#include "platform/Memory.h"

#include <chrono>
#include <functional>

// What the view host calls on the game. Sizes are drawable pixels.
struct GLViewHooks {
    // First frame, before the window shows: set-up that needs no GL (settings
    // defaults); answers whether this run starts full screen.
    std::function<bool()> startFullScreen;
    // The player toggled full screen: store the new choice.
    std::function<void(bool fFullScreen)> storeFullScreen;
    // First frame, context current: build the game for the view's size.
    std::function<void(int width, int height)> start;
    std::function<void()> tick;
    std::function<void(int width, int height)> render;
    // After each frame drawn: the steady clock's time in seconds, how long
    // the frame took to draw (until the renderer finished it), and the
    // display's refresh period (1/60 s where the display does not tell).
    std::function<void(double now, double drawSeconds, double periodSeconds)> frameDrawn;
    // One forwarded event.
    std::function<void(const InputEvent& event)> event;
    // Whether a race runs now: the pointer is then confined to the window
    // and hidden, and every frame is drawn; the menus are drawn at a lower
    // rate once nobody has touched them for a second. Asked after every
    // event and frame.
    std::function<bool()> racing;
};

// The game's window and OpenGL view: one window titled "Vortlane" with a
// legacy (compatibility) GL context. The frame loop polls events, then runs
// one frame (tick, render, swap), paced to the display's refresh rate. F11
// and Alt+Enter toggle full screen, F12 saves a screenshot, Ctrl+Q and
// closing the window quit; none of these reaches the game.
class GLView {
public:
    explicit GLView(const GLViewHooks& hooks);
    ~GLView();
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    // Opens the (hidden) window and makes its context current; false, after
    // a log line, when no usable pixel format or context exists.
    bool Create();
    // Runs frames until the player quits or RequestQuit() is called.
    void Run();

    void SetFullScreen(bool fFullScreen);
    void ToggleFullScreen();
    bool IsFullScreen() const { return m_fFullScreen; }

private:
    void HandleEvent(const SDL_Event& event);
    bool HandleHostKey(const SDL_Event& event);
    void DrawFrame();
    void Reshape();
    // Whether the driver can draw a view of this size; says once when not.
    bool FitsDriver(int width, int height);
    bool IsMinimised() const;
    void GetDrawableSize(int* pwidth, int* pheight) const;
    InputView CurrentView() const;
    void Dispatch(const InputEvent& event);
    void UpdatePointerCapture();
    void ReleasePointer();
    void UpdateRefreshRate();
    void WaitForNextFrame(std::chrono::steady_clock::time_point frameStart);

    GLViewHooks m_hooks;
    EventForwarder m_forwarder;
    void* m_pwindow = nullptr;
    void* m_pcontext = nullptr;
    bool m_fFullScreen = false;
    bool m_fStarted = false;
    bool m_fQuit = false;
    int m_maxDrawWidth = 0; // GL_MAX_VIEWPORT_DIMS
    int m_maxDrawHeight = 0;
    bool m_fToldTooLarge = false;
    // The size of the last frame drawn: a new size replaces the driver's
    // framebuffers, whose old pages are handed back after it, and again once
    // the size has held kFramesUntilSettled frames, since the driver and the
    // screens go on freeing what the old size used for a few frames more
    // (some 2 MiB at the main menu after a change to 1920 x 1080).
    int m_drawnWidth = 0;
    int m_drawnHeight = 0;
    static constexpr int kFramesUntilSettled = 30;
    int m_cFramesAtSize = 0;
    FreedMemoryReturner m_freedMemory;
    bool m_fPointerCaptured = false;
    bool m_fScreenshotPending = false;
    bool m_fVsync = false;
    int m_refreshRate = 0;                             // the display's, per second; 0 where it does not tell
    std::chrono::microseconds m_frameCpu{0};           // processor time a frame takes, smoothed
    std::chrono::steady_clock::time_point m_lastInput; // of any SDL event
};
