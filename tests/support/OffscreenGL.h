// SPDX-License-Identifier: MIT
#pragma once

// A hidden window with a current legacy (compatibility) OpenGL context, for
// tests and benchmarks that draw for real without showing anything. Works
// under an X server (Xvfb) and with SDL_VIDEODRIVER=offscreen.
class OffscreenGL {
public:
    OffscreenGL(int width, int height);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool IsValid() const { return m_pcontext != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Swap();

private:
    void* m_pwindow = nullptr;
    void* m_pcontext = nullptr;
    int m_width;
    int m_height;
};
