// SPDX-License-Identifier: MIT
#include "platform/GLView.h"

#include "platform/GLDrawableSize.h"

#include "math/Constants.h"
#include "sys/AssetFiles.h"
#include "sys/DataFile.h"
#include "platform/FrameWait.h"
#include "sys/Host.h"
#include "platform/ImageDecoder.h"
#include "sys/Log.h"
#include "platform/Memory.h"
#include "sys/Resources.h"
#include "platform/Screenshot.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWindowedWidth = 1024;
constexpr int kWindowedHeight = 768;
// Smaller windows would crowd the menus' text boxes into each other.
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;
// Frames are paced to the display's refresh rate, or these where the display
// does not tell; without them a refused or non-blocking vsync would spin. A
// race at 120 a second steers as smoothly as at 240 for half the work (a
// software renderer spends 1.6 to 3 cores at 240); menus and a paused race
// need no more than 60.
constexpr int kUnknownRefreshRateRacing = 120;
constexpr int kUnknownRefreshRateMenus = 60;
// With vsync on, the buffer swap itself waits for the display; the sleep then
// stops a little short of the refresh period so it never costs a refresh.
constexpr double kVsyncPacingShare = 0.9;
// A menu nobody has touched for a while changes little (the backdrop's gate
// turns): it is drawn at 15 frames a second at most, fewer where frames are
// dear (IdleFramePeriod), until the next input, which ends the wait at once.
// Under a software renderer a frame costs tens of milliseconds.
constexpr std::chrono::milliseconds kIdleAfter(1000);
constexpr std::chrono::microseconds kIdleFramePeriod(1000000 / 15);
constexpr std::chrono::microseconds kSlowestIdleFramePeriod(1000000 / 4);
// While minimised the world still ticks, slowly and without drawing.
constexpr int kMinimisedWaitMs = 100;

struct PixelFormat {
    int depthBits;
    int alphaBits;
    int accelerated; // -1: do not ask
};

// Double buffered, 32-bit colour and 32-bit depth first; then what the
// driver offers nearest to that.
const PixelFormat kPixelFormats[] = {
    {32, 8, 1},
    {24, 8, 1},
    {24, 0, -1},
    {16, 0, -1},
};

// The game draws with OpenGL 1.x fixed function only. Asking for a version
// (SDL asks for 2.1 by default once a profile is named) refuses drivers that
// offer 1.x to 2.0, so first no profile at all, which takes whatever legacy
// context the driver gives, then explicitly 1.3 and 1.1.
struct ContextVersion {
    int major; // 0: no version attributes
    int minor;
};
const ContextVersion kContextVersions[] = {{0, 0}, {1, 3}, {1, 1}};

void SetContextVersion(const ContextVersion& version)
{
    if (version.major == 0)
        return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
}

void SetPixelFormat(const PixelFormat& format)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (format.accelerated >= 0)
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, format.accelerated);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
}

const char* const kNoDisplayMessage =
    "vortlane: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset, or nothing answers "
    "there); start it from a desktop session, or name a video driver in SDL_VIDEODRIVER.";

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Desktops show icons at 256 pixels at most; a larger one is refused.
constexpr int kMaxIconSide = 1024;

SDL_Window* Window(void* pwindow) { return static_cast<SDL_Window*>(pwindow); }

// The desktop shows the game's own icon in task bars and switchers; without
// the file the window keeps the desktop's default one.
void SetWindowIcon(SDL_Window* window)
{
    const char* name = Asset::kIconLarge.szName;
    std::string path = FindResource(name, Asset::kIconLarge.szFolder);
    if (path.empty())
        return;
    // Read through the game's own capped reader and decoder, never guessed
    // by content, like any other image.
    std::vector<unsigned char> bytes;
    std::unique_ptr<ImageDecoder> decoder;
    if (ReadDataFile(path, kMaxImageFileBytes, &bytes, nullptr))
        decoder.reset(ImageDecoder::Open(bytes.data(), bytes.size()));
    std::vector<unsigned char> pixels;
    if (decoder && decoder->Width() <= kMaxIconSide && decoder->Height() <= kMaxIconSide) {
        pixels.resize(size_t(decoder->Width()) * decoder->Height() * 4);
        if (!decoder->Draw(pixels.data(), decoder->Width(), decoder->Height(), false))
            pixels.clear();
    }
    SDL_Surface* icon = pixels.empty()
                            ? nullptr
                            : SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), decoder->Width(), decoder->Height(), 32,
                                                                 decoder->Width() * 4, SDL_PIXELFORMAT_BGRA32);
    if (!icon) {
        LogLine("Unable to load the window icon %s", name);
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

#ifndef VORTLANE_APP_ID
#define VORTLANE_APP_ID "io.github.vortlane.Vortlane"
#endif

// Desktops match the window to its desktop entry (StartupWMClass, the Wayland
// app id) by this name. SDL reads it when the video system starts; a value
// the user set stays.
void SetDesktopWindowClass()
{
    setenv("SDL_VIDEO_X11_WMCLASS", VORTLANE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", VORTLANE_APP_ID, 0);
}

} // namespace

GLView::GLView(const GLViewHooks& hooks)
    : m_hooks(hooks)
{}

GLView::~GLView()
{
    if (m_pcontext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pcontext));
    if (m_pwindow)
        SDL_DestroyWindow(Window(m_pwindow));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLView::Create()
{
    KeepFreedMemoryBetweenFrames();
    // Without a display SDL would fall back to its offscreen driver and the
    // game would run unseen for as long as nobody stops it. A driver the
    // user names (SDL_VIDEODRIVER) is taken as asked.
    const bool fDriverChosen = EnvironmentSet("SDL_VIDEODRIVER");
    if (!fDriverChosen && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        LogLine("%s", kNoDisplayMessage);
        return false;
    }
    SetDesktopWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogLine("Unable to start the video system: %s", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!fDriverChosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        LogLine("%s", kNoDisplayMessage);
        return false;
    }
    // A window taller than the desktop leaves its bottom out of sight, and
    // with it a long menu's last items: it opens within the desktop's room
    // (less a title bar), never below the smallest size the game lays out.
    int windowWidth = kWindowedWidth, windowHeight = kWindowedHeight;
    SDL_Rect usable = {};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        constexpr int kTitleBarRoom = 40;
        windowWidth = std::max(kMinimumWidth, std::min(windowWidth, usable.w));
        windowHeight = std::max(kMinimumHeight, std::min(windowHeight, usable.h - kTitleBarRoom));
    }
    bool fAnyWindow = false;
    for (const PixelFormat& format : kPixelFormats) {
        SetPixelFormat(format);
        SDL_Window* window =
            SDL_CreateWindow("Vortlane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window)
            continue;
        fAnyWindow = true;
        for (const ContextVersion& version : kContextVersions) {
            SetContextVersion(version);
            SDL_GLContext context = SDL_GL_CreateContext(window);
            if (context) {
                m_pwindow = window;
                m_pcontext = context;
                break;
            }
        }
        if (m_pcontext)
            break;
        SDL_DestroyWindow(window);
    }
    if (!fAnyWindow) {
        LogLine("Invalid format... terminating.");
        LogLine("The graphics driver offers no double-buffered window with a depth buffer (%s); "
                "Vortlane cannot draw without one.",
                SDL_GetError());
        return false;
    }
    if (!m_pcontext) {
        LogLine("Self not created... terminating.");
        LogLine("The graphics driver offers no OpenGL context of version 1.1 or later (%s); Vortlane needs "
                "classic OpenGL drawing: install or update the system's OpenGL drivers (Mesa).",
                SDL_GetError());
        return false;
    }
    LogDebug("OpenGL %s (%s)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    m_maxDrawWidth = viewport[0] > 0 ? viewport[0] : kMinimumWidth;
    m_maxDrawHeight = viewport[1] > 0 ? viewport[1] : kMinimumHeight;
    // Controllers are a bonus: without the subsystem the game plays as ever.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        LogLine("No game controller support: %s", SDL_GetError());
    SDL_SetWindowMinimumSize(Window(m_pwindow), kMinimumWidth, kMinimumHeight);
    SetWindowIcon(Window(m_pwindow));
    SDL_GL_MakeCurrent(Window(m_pwindow), static_cast<SDL_GLContext>(m_pcontext));
    LogDebug("Set current context...");
    Reshape();
    return true;
}

void GLView::Run()
{
    LogDebug("awakeFromNib");
    m_fVsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    UpdateRefreshRate();
    SDL_StartTextInput();
    LogDebug("end awakeFromNib");

    while (!m_fQuit && !IsQuitRequested()) {
        auto frameStart = std::chrono::steady_clock::now();
        SDL_Event event;
        while (!m_fQuit && !IsQuitRequested() && SDL_PollEvent(&event))
            HandleEvent(event);
        if (m_fQuit || IsQuitRequested())
            break;
        const auto cpuBefore = ProcessCpuTime();
        DrawFrame();
        // Smoothed, so that one slow frame does not stall the menu.
        m_frameCpu = (3 * m_frameCpu + (ProcessCpuTime() - cpuBefore)) / 4;
        UpdatePointerCapture();
        if (m_fStarted && IsMinimised())
            SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
        else
            WaitForNextFrame(frameStart);
    }
    // Quitting by menu, window, Ctrl+Q or a signal all end here.
    ReleasePointer();
    FinishScreenshots();
}

void GLView::WaitForNextFrame(std::chrono::steady_clock::time_point frameStart)
{
    const auto now = std::chrono::steady_clock::now();
    const bool fRacing = m_hooks.racing && m_hooks.racing();
    const int rate = m_refreshRate > 0 ? m_refreshRate : fRacing ? kUnknownRefreshRateRacing : kUnknownRefreshRateMenus;
    const auto period =
        std::chrono::microseconds(static_cast<long long>(1.0e6 / rate * (m_fVsync ? kVsyncPacingShare : 1.0)));
    if (fRacing || now - m_lastInput < kIdleAfter) {
        SleepUnlessSignalled(FrameWaitTime(frameStart, now, period));
        return;
    }
    // Idle in the menus: few frames, but the wait ends as soon as input comes.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(FrameWaitTime(
        frameStart, now, std::max(period, IdleFramePeriod(m_frameCpu, kIdleFramePeriod, kSlowestIdleFramePeriod))));
    if (wait.count() > 0)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count()));
}

void GLView::UpdateRefreshRate()
{
    SDL_DisplayMode mode;
    const bool fKnown = SDL_GetWindowDisplayMode(Window(m_pwindow), &mode) == 0 && mode.refresh_rate > 0;
    m_refreshRate = fKnown ? mode.refresh_rate : 0;
}

void GLView::UpdatePointerCapture()
{
    const bool fFocused = (SDL_GetWindowFlags(Window(m_pwindow)) & SDL_WINDOW_INPUT_FOCUS) != 0;
    const bool fCapture = fFocused && m_hooks.racing && m_hooks.racing();
    if (fCapture == m_fPointerCaptured)
        return;
    m_fPointerCaptured = fCapture;
    SDL_SetWindowGrab(Window(m_pwindow), fCapture ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(fCapture ? SDL_DISABLE : SDL_ENABLE);
}

void GLView::ReleasePointer()
{
    if (!m_fPointerCaptured)
        return;
    m_fPointerCaptured = false;
    SDL_SetWindowGrab(Window(m_pwindow), SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
}

bool GLView::IsMinimised() const { return (SDL_GetWindowFlags(Window(m_pwindow)) & SDL_WINDOW_MINIMIZED) != 0; }

void GLView::GetDrawableSize(int* pwidth, int* pheight) const
{
    SDL_GL_GetDrawableSize(Window(m_pwindow), pwidth, pheight);
    // The frame lays out for the size it really has, which a full screen
    // without a window manager can leave apart from what SDL reports.
    int width = 0, height = 0;
    if (CurrentGLDrawableSize(&width, &height)) {
        *pwidth = width;
        *pheight = height;
    }
}

InputView GLView::CurrentView() const
{
    InputView view;
    SDL_GetWindowSize(Window(m_pwindow), &view.windowWidth, &view.windowHeight);
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GL_GetDrawableSize(Window(m_pwindow), &sdlWidth, &sdlHeight);
    GetDrawableSize(&view.drawableWidth, &view.drawableHeight);
    // The pointer's window coordinates follow the real size too.
    if (sdlWidth > 0 && sdlHeight > 0 && (sdlWidth != view.drawableWidth || sdlHeight != view.drawableHeight)) {
        view.windowWidth = int(int64_t(view.windowWidth) * view.drawableWidth / sdlWidth);
        view.windowHeight = int(int64_t(view.windowHeight) * view.drawableHeight / sdlHeight);
    }
    return view;
}

void GLView::DrawFrame()
{
    int width = 0, height = 0;
    if (!m_fStarted) {
        bool fFullScreen = m_hooks.startFullScreen ? m_hooks.startFullScreen() : false;
        // Switched before it shows, so a full-screen start does not flash a window.
        SetFullScreen(fFullScreen);
        SDL_ShowWindow(Window(m_pwindow));
        SDL_RaiseWindow(Window(m_pwindow));
        SDL_PumpEvents();
        if (SDL_GetKeyboardFocus() == Window(m_pwindow))
            LogDebug("self apparently made first responder");
        else
            LogDebug("self is not first responder");
        GetDrawableSize(&width, &height);
        if (m_hooks.start)
            m_hooks.start(width, height);
        m_fStarted = true;
    } else {
        GetDrawableSize(&width, &height);
    }
    if (m_hooks.tick)
        m_hooks.tick();
    // A hidden or empty view is not drawn: its aspect ratio would be
    // infinite or undefined. Nor is one larger than the driver can draw (a
    // 32767-pixel window): its framebuffer alone would crash the renderer.
    if (IsMinimised() || width <= 0 || height <= 0 || !FitsDriver(width, height))
        return;
    const auto drawStart = std::chrono::steady_clock::now();
    if (m_hooks.render)
        m_hooks.render(width, height);
    if (m_hooks.frameDrawn) {
        // The swap would wait for the renderer too; a swap that waits for
        // the display must not count as drawing.
        glFinish();
        const auto drawEnd = std::chrono::steady_clock::now();
        const int rate = m_refreshRate > 0 ? m_refreshRate : kUnknownRefreshRateMenus;
        m_hooks.frameDrawn(std::chrono::duration<double>(drawEnd.time_since_epoch()).count(),
                           std::chrono::duration<double>(drawEnd - drawStart).count(), 1.0 / rate);
    }
    if (m_fScreenshotPending) {
        m_fScreenshotPending = false;
        SaveScreenshot(width, height);
    }
    SDL_GL_SwapWindow(Window(m_pwindow));
    if (width != m_drawnWidth || height != m_drawnHeight) {
        m_drawnWidth = width;
        m_drawnHeight = height;
        m_cFramesAtSize = 0;
        ReturnFreedMemoryToSystem();
    } else if (m_cFramesAtSize < kFramesUntilSettled && ++m_cFramesAtSize == kFramesUntilSettled) {
        ReturnFreedMemoryToSystem();
    }
}

bool GLView::FitsDriver(int width, int height)
{
    const bool fFits = width <= m_maxDrawWidth && height <= m_maxDrawHeight;
    if (!fFits && !m_fToldTooLarge)
        LogLine("The window (%d x %d) is larger than the graphics driver can draw (%d x %d); it stays blank until "
                "it is smaller.",
                width, height, m_maxDrawWidth, m_maxDrawHeight);
    m_fToldTooLarge = !fFits;
    return fFits;
}

void GLView::Reshape()
{
    int width = 0, height = 0;
    GetDrawableSize(&width, &height);
    if (width <= 0 || height <= 0 || !FitsDriver(width, height))
        return;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, static_cast<float>(width) / static_cast<float>(height), kNearClipDistance,
                   kFarClipDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLView::SetFullScreen(bool fFullScreen)
{
    if (fFullScreen) {
        if (SDL_SetWindowFullscreen(Window(m_pwindow), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            LogLine("Unable to enter full screen: %s", SDL_GetError());
            return;
        }
        LogDebug("Window was created");
    } else {
        SDL_SetWindowFullscreen(Window(m_pwindow), 0);
    }
    m_fFullScreen = fFullScreen;
    SDL_RaiseWindow(Window(m_pwindow));
    Reshape();
}

void GLView::ToggleFullScreen()
{
    LogDebug("-toggle fullscreen");
    // Flips the mode the window is in, which a --windowed or --fullscreen
    // start may have set apart from the stored choice.
    bool fFullScreen = !m_fFullScreen;
    SetFullScreen(fFullScreen);
    if (m_hooks.storeFullScreen)
        m_hooks.storeFullScreen(fFullScreen);
}

bool GLView::HandleHostKey(const SDL_Event& event)
{
    SDL_Keycode sym = event.key.keysym.sym;
    unsigned modifiers = event.key.keysym.mod;
    bool fToggle = sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (modifiers & KMOD_ALT));
    bool fQuit = sym == SDLK_q && (modifiers & KMOD_CTRL);
    bool fScreenshot = sym == SDLK_F12;
    if (!fToggle && !fQuit && !fScreenshot)
        return false;
    m_forwarder.DropTextOfThisKey();
    if (fQuit)
        m_fQuit = true;
    else if (fScreenshot)
        m_fScreenshotPending = m_fScreenshotPending || !event.key.repeat;
    else if (!event.key.repeat)
        ToggleFullScreen();
    return true;
}

void GLView::HandleEvent(const SDL_Event& event)
{
    m_lastInput = std::chrono::steady_clock::now();
    switch (event.type) {
    case SDL_QUIT:
        m_fQuit = true;
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            m_fQuit = true;
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Reshape();
        else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            UpdateRefreshRate();
        break; // focus lost and minimised reach the game
    case SDL_KEYDOWN:
        if (HandleHostKey(event))
            return;
        break;
    default:
        break;
    }
    InputEvent input;
    for (bool fInput = m_forwarder.Forward(event, CurrentView(), &input); fInput;
         fInput = m_forwarder.TakePending(&input))
        Dispatch(input);
    UpdatePointerCapture();
}

void GLView::Dispatch(const InputEvent& event)
{
    // Nothing reaches a game that does not exist yet.
    if (m_fStarted && m_hooks.event)
        m_hooks.event(event);
}
