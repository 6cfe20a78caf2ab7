// SPDX-License-Identifier: MIT
#pragma once

// The OpenGL context current on this thread (made current through SDL), or
// null when there is none. Only compared, never dereferenced.
void* CurrentGLContext();
