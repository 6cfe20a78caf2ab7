// SPDX-License-Identifier: MIT
#pragma once

// AIFF and AIFF-C files built byte by byte, for the effect reader's tests:
// any layout, including ones no encoder would write.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace aiff {

struct Layout {
    int channels = 1;
    int bits = 16;
    double rate = 22050.0;
    // Null for plain AIFF; for AIFF-C "NONE", "twos", "in24", "in32" (big-endian)
    // or "sowt", "42n1", "23ni" (little-endian), or any other type.
    const char* compression = nullptr;
    uint32_t frames = 0; // as the COMM chunk declares it; 0 for the frames given
};

inline void PutBigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

// The 80-bit extended float of a positive rate; 0 stays 0.
inline std::string Extended(double rate)
{
    std::string out;
    if (!(rate > 0.0)) {
        PutBigEndian(out, 0, 2);
        PutBigEndian(out, 0, 8);
        return out;
    }
    int exponent = 0;
    const double fraction = std::frexp(rate, &exponent); // rate = fraction * 2^exponent, fraction in [0.5, 1)
    PutBigEndian(out, uint64_t(16383 + exponent - 1), 2);
    PutBigEndian(out, uint64_t(std::ldexp(fraction, 64)), 8);
    return out;
}

inline std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    PutBigEndian(out, body.size(), 4);
    out += body;
    if (body.size() & 1)
        out += '\0';
    return out;
}

inline std::string CommonChunk(const Layout& layout, uint32_t frames)
{
    std::string comm;
    PutBigEndian(comm, uint64_t(layout.channels), 2);
    PutBigEndian(comm, layout.frames ? layout.frames : frames, 4);
    PutBigEndian(comm, uint64_t(layout.bits), 2);
    comm += Extended(layout.rate);
    if (layout.compression) {
        comm += std::string(layout.compression, 4);
        comm += '\0'; // an empty name, padded
        comm += '\0';
    }
    return Chunk("COMM", comm);
}

// Samples are given at the layout's own scale (-128..127 at 8 bits), and
// stored left-justified in whole bytes as the format asks.
inline std::string SoundChunk(const Layout& layout, const std::vector<int32_t>& samples)
{
    const int bytes = (layout.bits + 7) / 8;
    const std::string type = layout.compression ? std::string(layout.compression, 4) : "";
    const bool littleEndian = type == "sowt" || type == "42n1" || type == "23ni";
    std::string ssnd;
    PutBigEndian(ssnd, 0, 4); // offset
    PutBigEndian(ssnd, 0, 4); // block size
    for (int32_t sample : samples) {
        const uint64_t stored = uint64_t(uint32_t(sample) << (bytes * 8 - layout.bits));
        std::string one;
        PutBigEndian(one, stored, bytes);
        ssnd += littleEndian ? std::string(one.rbegin(), one.rend()) : one;
    }
    return Chunk("SSND", ssnd);
}

inline std::string Form(const Layout& layout, const std::string& chunks)
{
    std::string out = "FORM";
    PutBigEndian(out, chunks.size() + 4, 4);
    out += layout.compression ? "AIFC" : "AIFF";
    return out + chunks;
}

inline std::string Bytes(const Layout& layout, const std::vector<int32_t>& samples)
{
    const uint32_t frames = uint32_t(samples.size() / size_t(layout.channels > 0 ? layout.channels : 1));
    return Form(layout, CommonChunk(layout, frames) + SoundChunk(layout, samples));
}

} // namespace aiff
