// SPDX-License-Identifier: MIT
#include "Assets.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Encodes a sound as a 192 kbit/s constant-rate MP3 through LAME, in chunks of 8192 frames.
// Settings and title come before lame_init_params, then the chunks, then the flush, and last the
// tag, which is written back into the finished stream. The first failed write or encode clears ok,
// which skips the steps after it but not the closing of encoder and file.
bool WriteMp3(const std::string& path, const Sound& sound, const std::string& title)
{
    lame_global_flags* lame = lame_init();
    if (!lame)
        return false;
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, sound.channels);
    lame_set_mode(lame, sound.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 5);
    // The Info tag carries the encoder delay and padding, so that a player
    // can drop them and loop the track without a gap.
    lame_set_bWriteVbrTag(lame, 1);
    id3tag_init(lame);
    id3tag_set_title(lame, title.c_str());
    id3tag_set_artist(lame, "Vortlane");
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // Update mode lets LAME seek back and read the stream when it places the tag.
    FILE* file = std::fopen(path.c_str(), "w+b");
    if (!file) {
        lame_close(lame);
        return false;
    }
    bool ok = true;
    const int chunk = 8192;
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * chunk + 7200));
    std::vector<float> left(chunk), right(chunk);
    const long frames = sound.Frames();
    for (long start = 0; start < frames && ok; start += chunk) {
        const int n = static_cast<int>(std::min<long>(chunk, frames - start));
        for (int i = 0; i < n; ++i) {
            left[i] = sound.samples[(start + i) * sound.channels];
            // Index channels - 1 is the right sample in stereo and the same sample again in mono.
            right[i] = sound.samples[(start + i) * sound.channels + sound.channels - 1];
        }
        const int bytes =
            lame_encode_buffer_ieee_float(lame, left.data(), right.data(), n, out.data(), static_cast<int>(out.size()));
        // Zero bytes is a normal result while the encoder is still buffering.
        ok = bytes >= 0 && std::fwrite(out.data(), 1, bytes, file) == static_cast<size_t>(bytes);
    }
    if (ok) {
        const int bytes = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
        ok = bytes >= 0 && std::fwrite(out.data(), 1, bytes, file) == static_cast<size_t>(bytes);
    }
    if (ok)
        lame_mp3_tags_fid(lame, file);
    lame_close(lame);
    return std::fclose(file) == 0 && ok;
}
