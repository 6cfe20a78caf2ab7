// SPDX-License-Identifier: MIT
#pragma once

// Small sound files made on the spot, so the audio tests need no generated
// assets: a sine tone as 16-bit mono AIFF or as MP3.

#include "math/Constants.h"
#include "support/TestFiles.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

const int kRate = 22050;

inline std::vector<short> Tone(double seconds, double hz)
{
    std::vector<short> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(8000.0 * std::sin(2.0 * kPi * hz * double(i) / kRate));
    return samples;
}

inline void PutBigEndian(std::string& out, uint32_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

inline bool WriteAiff(const std::string& path, double seconds, double hz = 660.0)
{
    std::vector<short> samples = Tone(seconds, hz);
    std::string comm;
    PutBigEndian(comm, 1, 2);                        // channels
    PutBigEndian(comm, uint32_t(samples.size()), 4); // frames
    PutBigEndian(comm, 16, 2);                       // bits
    // 22050 as an 80-bit extended float: exponent 16383 + 14, mantissa 22050 << 49.
    PutBigEndian(comm, 0x400D, 2);
    PutBigEndian(comm, uint32_t(uint64_t(kRate) << 17), 4);
    PutBigEndian(comm, 0, 4);
    std::string ssnd;
    PutBigEndian(ssnd, 0, 4); // offset
    PutBigEndian(ssnd, 0, 4); // block size
    for (short sample : samples)
        PutBigEndian(ssnd, uint16_t(sample), 2);
    std::string body = "AIFF";
    body += "COMM";
    PutBigEndian(body, uint32_t(comm.size()), 4);
    body += comm;
    body += "SSND";
    PutBigEndian(body, uint32_t(ssnd.size()), 4);
    body += ssnd;
    std::string file = "FORM";
    PutBigEndian(file, uint32_t(body.size()), 4);
    return ::WriteBytes(path, file + body);
}

inline bool WriteMp3(const std::string& path, double seconds, double hz = 440.0)
{
    std::vector<short> samples = Tone(seconds, hz);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 * 2);
    int size =
        lame_encode_buffer(lame, samples.data(), samples.data(), int(samples.size()), mp3.data(), int(mp3.size()));
    if (size >= 0) {
        int tail = lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
        size = tail < 0 ? tail : size + tail;
    }
    lame_close(lame);
    return size > 0 && ::WriteBytes(path, std::string(reinterpret_cast<char*>(mp3.data()), size_t(size)));
}

} // namespace fixtures
