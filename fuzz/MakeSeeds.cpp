// SPDX-License-Identifier: MIT
// Writes the fuzz targets' seed inputs, one folder per target below the
// folder given: small valid images of each kind the decoder reads, settings
// texts of the shapes the store meets, and one event of every kind. Seeds are
// made at build time so that no binary input lives in the tree.
#include "Assets.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool fWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && fWritten;
}

bool WriteText(const std::string& path, const std::string& text)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

Image Gradient(int width, int height, int channels)
{
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                image.pixels.push_back(uint8_t((x * 37 + y * 11 + c * 80) & 0xFF));
    return image;
}

bool ImageSeeds(const std::string& dir)
{
    bool fOk = WriteJpeg(dir + "/gradient-16x8.jpg", Gradient(16, 8, 3), 90);
    fOk = fOk && WriteJpeg(dir + "/gradient-3x5.jpg", Gradient(3, 5, 3), 50);
    fOk = fOk && WriteBytes(dir + "/gradient-16x8.png", EncodePng(Gradient(16, 8, 3), false));
    fOk = fOk && WriteBytes(dir + "/gradient-5x3-interlaced.png", EncodePng(Gradient(5, 3, 3), true));
    fOk = fOk && WriteBytes(dir + "/alpha-4x4.png", EncodePng(Gradient(4, 4, 4), false));
    return fOk;
}

bool SettingsSeeds(const std::string& dir)
{
    const char* const texts[] = {
        "{}",
        "{\n\"Fullscreen\": 1,\n\"MusicVolume\": 0.5,\n\"RaceTimes\": [61.5, 70, 80.25, 95, 120],\n"
        "\"MusicLastTrackIndex\": 2,\n\"_AsteroidsSmoothness\": 12,\n\"KeyFaster\": \"a\"\n}\n",
        "{\"a\": [[[[1, 2], {\"b\": null}]]], \"c\": true, \"d\": -1e300, \"e\": \"\\u00e9\\ud83d\\ude80\"}",
        "{\"RaceTimes\": [-5, 1e308, \"x\", 3], \"SoundVolume\": \"loud\"}",
        "[1, 2, 3]",
    };
    bool fOk = true;
    int index = 0;
    for (const char* text : texts)
        fOk = fOk && WriteText(dir + "/settings-" + std::to_string(index++) + ".json", text);
    return fOk;
}

bool EventSeeds(const std::string& dir)
{
    bool fOk = true;
    // Kind, then window and drawable sizes (1024 x 768 and twice that), then
    // a body with small field values.
    for (int kind = 0; kind < 14; kind++) {
        std::vector<uint8_t> bytes = {uint8_t(kind), 0x00, 0x04, 0x00, 0x03, 0x00, 0x08, 0x00, 0x06};
        for (int i = 0; i < 52; i++)
            bytes.push_back(uint8_t(i % 7 == 0 ? 'a' + kind : i));
        fOk = fOk && WriteBytes(dir + "/event-" + std::to_string(kind), bytes);
    }
    return fOk;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string dirs[] = {out, out + "/image_decoder", out + "/settings_text", out + "/event_translation"};
    for (const std::string& dir : dirs)
        mkdir(dir.c_str(), 0755);
    if (!ImageSeeds(dirs[1]) || !SettingsSeeds(dirs[2]) || !EventSeeds(dirs[3])) {
        std::fprintf(stderr, "%s: cannot write the seeds below %s\n", argv[0], out.c_str());
        return 1;
    }
    return 0;
}
