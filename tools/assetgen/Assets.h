// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sys/AssetFiles.h"
#include "platform/PngEncoder.h"

// Pixels top row first, 8 bits per channel, 3 (RGB) or 4 (RGBA) channels.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;
};

// The image as the PNG encoder takes it; valid while the image lives.
inline PngPixels PixelsOf(const Image& image)
{
    return PngPixels{image.width, image.height, image.channels, image.pixels.data()};
}

// 0 .. 1 to 0 .. 255, rounded; values outside are clamped.
uint8_t ToByte(double v);

// Interleaved float samples in [-1, 1] at kSampleRate.
struct Sound {
    int channels = 1;
    std::vector<float> samples;
    long Frames() const { return static_cast<long>(samples.size()) / channels; }
};

constexpr int kSampleRate = 44100;

struct NamedSound {
    AssetFile file;
    Sound sound;
};

struct MusicTrack {
    AssetFile file;
    std::string title;
};

// The game plays the tracks in this order (its rotation indexes this table).
extern const MusicTrack kMusicTracks[Asset::kMusicTrackCount];

Image MakeRoidTexture();
Image MakeStarfield();
Image MakeIcon(int size);

std::vector<NamedSound> MakeEffects();
// One loop of track `index`; its end flows into its start.
Sound RenderTrack(int index);

bool WriteJpeg(const std::string& path, const Image& image, int quality);
bool WritePng(const std::string& path, const Image& image);
bool WriteAiff(const std::string& path, const Sound& sound);
bool WriteMp3(const std::string& path, const Sound& sound, const std::string& title);
