// SPDX-License-Identifier: MIT
#pragma once

// Flat drawing over the scene in view pixels: origin at the top-left corner,
// y downward, as overlays place their boxes. Push saves the projection and
// the model-view matrices and sets them up; Pop restores both and leaves
// GL_MODELVIEW current.
void PushViewPixelTransform(int width, int height);
void PopViewPixelTransform();
