// SPDX-License-Identifier: MIT
// The effect decoder on any bytes: it either refuses them with a reason or
// hands back whole frames of a layout the mixer can take.
#include "platform/AiffDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PcmSamples pcm;
    std::string why;
    if (!DecodeAiff(data, size, &pcm, &why)) {
        if (why.empty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (pcm.channels < 1 || pcm.channels > kMaxAiffChannels || pcm.rate < kMinAiffRate || pcm.rate > kMaxAiffRate ||
        pcm.samples.empty() || pcm.samples.size() % size_t(pcm.channels) != 0 || pcm.samples.size() > size)
        __builtin_trap();
    return 0;
}
