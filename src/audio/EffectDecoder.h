// SPDX-License-Identifier: MIT
#pragma once

#include "audio/Mixer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 16-bit samples with their channels interleaved, at the file's own rate.
struct PcmSamples {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

// The most channels and the rates an effect may have; the mixer mixes stereo.
const int kMaxEffectChannels = 2;
const int kMinEffectRate = 1000;
const int kMaxEffectRate = 384000;
// An effect is held whole in memory: one much longer is no effect, and a
// low-rate file near the size cap would take hundreds of megabytes.
const int kMaxEffectSeconds = 60;

// Reads an AIFF or AIFF-C file held in memory through libsndfile, in any
// sample layout it reads, as 16-bit samples. False, with *pwhy saying why in
// a few words, for any other file, or one with no samples or of a shape the
// mixer does not take.
bool ReadEffectSamples(const unsigned char* data, size_t size, PcmSamples* ppcm, std::string* pwhy);

// The samples in the mixer's rate and channels: mono goes to both sides and
// another rate is resampled linearly, which is plenty for short effects
// (the game's own are at the mixer's rate already). False, saying why, for
// one longer than kMaxEffectSeconds.
bool ConvertForMixer(const PcmSamples& pcm, AudioClip* pclip, std::string* pwhy);
