// SPDX-License-Identifier: MIT
#pragma once

// A width and height in pixels; fractional sizes are allowed and are
// truncated where a whole number of pixels is needed.
struct FloatSize {
    float width = 0.0f;
    float height = 0.0f;
};

inline bool operator==(const FloatSize& a, const FloatSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator!=(const FloatSize& a, const FloatSize& b) { return !(a == b); }
