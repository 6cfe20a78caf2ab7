// SPDX-License-Identifier: MIT
#include "support/OffscreenGL.h"

#include "sys/Log.h"
#include "support/UserFolders.h"

#include <SDL.h>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// Mesa unloads its driver when the last display closes, taking the driver's
// own pointers to what it keeps for the process with it; LeakSanitizer then
// reports all of that as lost, from a module it can no longer name. Pinning
// the driver once it is loaded keeps its memory reachable and its name in
// any real report. The GLX front end the dispatcher loads is pinned too: its
// per-display blocks were reported from an unnamed module under load.
bool IsGLDriverModule(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    return (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0) ||
           std::strstr(name ? name : "", "libGLX_mesa.so") != nullptr;
}

void PinGLDriver()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (IsGLDriverModule(info->dlpi_name))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

OffscreenGL::OffscreenGL(int width, int height)
    : m_width(width),
      m_height(height)
{
    // The driver's shader cache and the game's screenshots go below HOME.
    AbortUnlessUserFoldersPrivate("OffscreenGL");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogLine("Unable to start the video system: %s", SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("Vortlane test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        LogLine("Unable to create a test window: %s", SDL_GetError());
        return;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        LogLine("Unable to create a test OpenGL context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    PinGLDriver();
    m_pwindow = window;
    m_pcontext = context;
}

OffscreenGL::~OffscreenGL()
{
    if (m_pcontext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pcontext));
    if (m_pwindow)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_pwindow));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGL::Swap()
{
    if (m_pwindow)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_pwindow));
}
