// SPDX-License-Identifier: MIT
#pragma once

// Small sound files made on the spot, so the audio tests need no generated
// assets: a sine tone as 16-bit mono AIFF or as MP3.

#include "math/Constants.h"
#include "support/AiffBytes.h"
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

inline bool WriteAiff(const std::string& path, double seconds, double hz = 660.0)
{
    const std::vector<short> tone = Tone(seconds, hz);
    aiff::Layout layout;
    layout.rate = kRate;
    return ::WriteBytes(path, aiff::Bytes(layout, std::vector<int32_t>(tone.begin(), tone.end())));
}

// With the Info tag that names the encoder's delay and padding, as the
// game's own tracks have it, so that a player can loop it without a gap.
inline bool WriteMp3(const std::string& path, double seconds, double hz = 440.0)
{
    std::vector<short> samples = Tone(seconds, hz);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 1);
    std::FILE* file = nullptr;
    if (lame_init_params(lame) < 0 || !(file = std::fopen(path.c_str(), "w+b"))) {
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
    bool fOk = size > 0 && std::fwrite(mp3.data(), 1, size_t(size), file) == size_t(size);
    if (fOk)
        lame_mp3_tags_fid(lame, file);
    lame_close(lame);
    return std::fclose(file) == 0 && fOk;
}

} // namespace fixtures
