// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct mpg123_handle_struct;

// An MP3 file decoded by libmpg123 into the mixer's format (16-bit stereo at
// kMixerRate, resampled when the file has another rate). Not thread-safe:
// one thread at a time reads it, the track's decoder.
class Mp3Stream {
public:
    // The stream on a data file of at most maxBytes, its format read; null,
    // with *pwhy saying why, when it is missing, too large or no MP3.
    static Mp3Stream* Open(const std::string& path, size_t maxBytes, std::string* pwhy);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Fills frames stereo frames, going back to the start at the end of each
    // pass through the file, however that pass ended, as long as it sounded.
    // Fewer frames only once a whole pass gave none (a file of no frames, or
    // one that cannot be read any more); the stream is then done.
    size_t ReadLooping(int16_t* pframes, size_t frames);
    // Back to the first frame; false when the file cannot be read.
    bool Rewind();
    bool IsDone() const { return m_fDone; }

private:
    Mp3Stream() = default;
    mpg123_handle_struct* m_phandle = nullptr;
    std::FILE* m_pfile = nullptr; // open for the decoder, which reads its descriptor
    bool m_fDone = false;
    bool m_fPassSounded = false; // since the last start from the beginning
};
