// SPDX-License-Identifier: MIT
#include "audio/EffectDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// The bytes libsndfile reads through its virtual file calls.
struct MemoryFile {
    // Borrowed, not owned: the caller's bytes must outlast the open sound file.
    const unsigned char* data;
    sf_count_t size;
    // Stays within 0 to size, which Read relies on for its pointer and count.
    sf_count_t at;
};

sf_count_t Length(void* pfile) { return static_cast<MemoryFile*>(pfile)->size; }

sf_count_t Seek(sf_count_t offset, int whence, void* pfile)
{
    MemoryFile* pmemory = static_cast<MemoryFile*>(pfile);
    const sf_count_t from = whence == SEEK_CUR ? pmemory->at : whence == SEEK_END ? pmemory->size : 0;
    // Compares against the room on either side before adding, so the position never leaves the
    // data. With size 100 and position 90, an offset of 20 exceeds the 10 left and is refused; 10
    // lands on the end and is allowed.
    if ((offset < 0 && -offset > from) || (offset > 0 && offset > pmemory->size - from))
        return -1;
    pmemory->at = from + offset;
    return pmemory->at;
}

sf_count_t Read(void* pb, sf_count_t cb, void* pfile)
{
    MemoryFile* pmemory = static_cast<MemoryFile*>(pfile);
    // A request past the end is cut short: 64 bytes asked for at 90 of 100 gives 10. The inner max
    // keeps clamp's upper bound from falling below its lower one.
    const sf_count_t count = std::clamp<sf_count_t>(pmemory->size - pmemory->at, 0, std::max<sf_count_t>(cb, 0));
    std::memcpy(pb, pmemory->data + pmemory->at, size_t(count));
    pmemory->at += count;
    return count;
}

sf_count_t Tell(void* pfile) { return static_cast<MemoryFile*>(pfile)->at; }

bool Fail(std::string* pwhy, const std::string& why)
{
    if (pwhy)
        *pwhy = why;
    return false;
}

// libsndfile's own words, as the game's own: no "Error : ", capital or full stop.
std::string LibraryReason(SNDFILE* psndfile)
{
    // With a null handle this gives the reason the last open failed.
    std::string why = sf_strerror(psndfile);
    if (why.rfind("Error : ", 0) == 0)
        why.erase(0, 8);
    while (!why.empty() && (why.back() == '.' || why.back() == '\n'))
        why.pop_back();
    if (why.empty())
        return "unreadable";
    // Needs the empty check above. The cast matters because tolower is undefined for negative char
    // values.
    why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}

} // namespace

bool ReadEffectSamples(const unsigned char* data, size_t size, PcmSamples* ppcm, std::string* pwhy)
{
    // libsndfile reads many formats; effects are AIFF, and only its AIFF
    // reader sees what a data folder holds.
    if (size < 12 || std::memcmp(data, "FORM", 4) != 0 ||
        (std::memcmp(data + 8, "AIFF", 4) != 0 && std::memcmp(data + 8, "AIFC", 4) != 0))
        return Fail(pwhy, "not an AIFF file");
    // The null entry is the write call, which a file opened for reading does not need.
    SF_VIRTUAL_IO io = {Length, Seek, Read, nullptr, Tell};
    // libsndfile keeps the address of this object and calls back with it, so it must live until
    // sf_close.
    MemoryFile file = {data, sf_count_t(size), 0};
    SF_INFO info = {};
    SNDFILE* psndfile = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!psndfile)
        return Fail(pwhy, LibraryReason(nullptr));
    std::string why;
    if (info.channels < 1 || info.channels > kMaxEffectChannels)
        why = "unsupported channel count";
    else if (info.samplerate < kMinEffectRate || info.samplerate > kMaxEffectRate)
        why = "unsupported sample rate";
    if (!why.empty()) {
        sf_close(psndfile);
        return Fail(pwhy, why);
    }
    ppcm->channels = info.channels;
    ppcm->rate = info.samplerate;
    ppcm->samples.clear();
    // Read in parts: a streaming writer leaves the frame count at 0 or at
    // its largest value, and libsndfile then reads what the chunk holds.
    const sf_count_t kPartFrames = 16384;
    sf_count_t frames = 0;
    // Stops at a short part or once 60 whole seconds are held. Mono at 1000 Hz has 49 s after
    // three parts and 65 s after the fourth, which ends the loop and leaves enough for
    // ConvertForMixer to refuse it as too long.
    do {
        const size_t have = ppcm->samples.size();
        // Grows by a whole part for the library to write into; the resize after the read cuts off
        // what was not filled and takes a negative count as 0.
        ppcm->samples.resize(have + size_t(kPartFrames * info.channels));
        frames = sf_readf_short(psndfile, ppcm->samples.data() + have, kPartFrames);
        ppcm->samples.resize(have + size_t(std::max<sf_count_t>(frames, 0) * info.channels));
    } while (frames == kPartFrames &&
             ppcm->samples.size() / size_t(info.channels) / size_t(info.samplerate) < size_t(kMaxEffectSeconds));
    sf_close(psndfile);
    if (ppcm->samples.empty())
        return Fail(pwhy, "no samples");
    return true;
}

bool ConvertForMixer(const PcmSamples& pcm, AudioClip* pclip, std::string* pwhy)
{
    // Divides by the channels and the rate, so both must be above zero, as ReadEffectSamples
    // ensures.
    const size_t cFramesIn = pcm.samples.size() / size_t(pcm.channels);
    if (cFramesIn / size_t(pcm.rate) >= size_t(kMaxEffectSeconds))
        return Fail(pwhy, "longer than " + std::to_string(kMaxEffectSeconds) + " s");
    // The remainder sends both sides to channel 0 for mono and leaves stereo sides apart.
    const auto sampleAt = [&pcm](size_t frame, int side) {
        return pcm.samples[frame * size_t(pcm.channels) + size_t(side % pcm.channels)];
    };
    // Input frames per output frame. At half the mixer's rate it is 0.5, so output frame 3 lies at
    // 1.5 and takes half each of input frames 1 and 2.
    const double step = double(pcm.rate) / kMixerRate;
    const size_t cFramesOut = size_t(double(cFramesIn) / step);
    pclip->resize(cFramesOut * kMixerChannels);
    for (size_t i = 0; i < cFramesOut; ++i) {
        const double at = double(i) * step;
        // The last input frame has no successor, so it is blended with itself. Empty input gives
        // no output frames, and the subtraction is never reached.
        const size_t before = std::min(size_t(at), cFramesIn - 1);
        const size_t after = std::min(before + 1, cFramesIn - 1);
        const double weight = at - double(before);
        for (int side = 0; side < kMixerChannels; ++side)
            (*pclip)[i * kMixerChannels + size_t(side)] =
                int16_t(std::lround(sampleAt(before, side) * (1.0 - weight) + sampleAt(after, side) * weight));
    }
    return true;
}
