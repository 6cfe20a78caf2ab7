// SPDX-License-Identifier: MIT
#pragma once

// The size in pixels of the drawable the current GL context draws into, as
// the X server has it; false where that cannot be asked (no GLX context).
// Without a window manager a full-screen request can leave the window at
// its old size while SDL reports the size it asked for: this is the truth.
bool CurrentGLDrawableSize(int* pwidth, int* pheight);
