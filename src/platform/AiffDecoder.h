// SPDX-License-Identifier: MIT
#pragma once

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

// The most channels and the rates an effect may have; the device mixes stereo.
const int kMaxAiffChannels = 2;
const int kMinAiffRate = 1000;
const int kMaxAiffRate = 384000;

// Decodes an AIFF file held in memory, or an AIFF-C one whose samples are
// stored plain ("NONE", "twos" or byte-swapped "sowt"), of 1 to 32 bits a
// sample: the top 16 bits of each are kept. A file cut short keeps the
// frames it still holds. False, with *pwhy saying why in a few words, for
// any other file or one with no samples.
bool DecodeAiff(const unsigned char* data, size_t size, PcmSamples* ppcm, std::string* pwhy);
