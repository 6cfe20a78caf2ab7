// SPDX-License-Identifier: MIT
#pragma once

// An offscreen colour texture and depth buffer the 3D scene is drawn into
// at a smaller size than the window, then stretched over the window with
// linear filtering (RenderScale). A framebuffer object, not a copy out of
// the back buffer with glCopyTexSubImage2D: the scene gets a depth buffer
// of its own size, nothing drawn later has to cover a corner of the back
// buffer, and no copy pass is paid for. Needs GL 3.0 or
// GL_ARB_framebuffer_object (Mesa's software renderer offers both in a
// compatibility context); without, the scene is drawn at the full size.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Directs drawing to the target, made or resized to width x height, and
    // sets the viewport to it; false (drawing stays on the window) when the
    // context cannot.
    bool Begin(int width, int height);
    // Back to the window: stretches the target over its width x height and
    // leaves the viewport at the window's size.
    void End(int windowWidth, int windowHeight);
    // The target's depth bits, for the occlusion test's precision.
    int GetDepthBits() const { return kDepthBits; }
    // Frees the GL objects; needs the context if Begin ever succeeded.
    void Release();

private:
    static constexpr int kDepthBits = 24;
    bool m_fChecked = false, m_fOffered = false;
    unsigned int m_framebuffer = 0, m_texture = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};
