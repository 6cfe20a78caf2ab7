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

// Builds small inputs in memory and writes each to a file of its own, passing success upward as a
// bool. The seed functions chain their writes with &&, so the first failed write skips the rest.
// main makes the folders before it calls them, since WriteBytes opens files but creates no
// directory, and hands each function its folder by index. A second run over the same folder
// replaces the seeds of the same names.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Kept in a variable so that a short write still reaches the fclose below and the handle is
    // not leaked.
    const bool fWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fwrite may only have filled the buffer, so a full disk can first show when fclose flushes
    // it; both results must be good.
    return std::fclose(file) == 0 && fWritten;
}

// Goes by the string's length, so the file gets no terminating zero byte.
bool WriteText(const std::string& path, const std::string& text)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Makes a picture from arithmetic alone, so each run gives the same pixels: row by row, with a
// pixel's channels side by side. The 80 per channel keeps up to four channels of one pixel
// distinct.
Image Gradient(int width, int height, int channels)
{
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    // Values wrap at 256: x 15, y 7, channel 2 gives 555 + 77 + 160 = 792, stored as 24.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                image.pixels.push_back(uint8_t((x * 37 + y * 11 + c * 80) & 0xFF));
    return image;
}

bool ImageSeeds(const std::string& dir)
{
    bool fOk = WriteJpeg(dir + "/gradient-16x8.jpg", Gradient(16, 8, 3), 90);
    // 3 by 5 is smaller than one 8 by 8 JPEG block, so the decoder must cut the block down to the
    // picture.
    fOk = fOk && WriteJpeg(dir + "/gradient-3x5.jpg", Gradient(3, 5, 3), 50);
    fOk = fOk && WriteBytes(dir + "/gradient-16x8.png", EncodePng(PixelsOf(Gradient(16, 8, 3)), false));
    // With 3 rows, the third interlacing pass, which starts at row 4 counting from 0, has no
    // pixels at all.
    fOk = fOk && WriteBytes(dir + "/gradient-5x3-interlaced.png", EncodePng(PixelsOf(Gradient(5, 3, 3)), true));
    // The fourth channel varies like the others, so the alpha is not the same across the picture.
    fOk = fOk && WriteBytes(dir + "/alpha-4x4.png", EncodePng(PixelsOf(Gradient(4, 4, 4)), false));
    return fOk;
}

bool SettingsSeeds(const std::string& dir)
{
    // In order: an empty object, ordinary settings, deep nesting with a huge number and a
    // surrogate pair, values of the wrong type or range under known names, and a top level that is
    // no object.
    const char* const texts[] = {
        "{}",
        ("{\n\"Fullscreen\": 1,\n\"MusicVolume\": 0.5,\n\"RaceTimes\": [61.5, 70, 80.25, 95, 120],\n"
         "\"MusicLastTrackIndex\": 2,\n\"_AsteroidsSmoothness\": 12,\n\"KeyFaster\": \"a\"\n}\n"),
        "{\"a\": [[[[1, 2], {\"b\": null}]]], \"c\": true, \"d\": -1e300, \"e\": \"\\u00e9\\ud83d\\ude80\"}",
        "{\"RaceTimes\": [-5, 1e308, \"x\", 3], \"SoundVolume\": \"loud\"}",
        "[1, 2, 3]",
    };
    bool fOk = true;
    int index = 0;
    // The index advances only when a write is tried, so settings-0 to settings-4 match the order
    // of the table.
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
        // Each size is 16 bits with the low byte first: 0x00, 0x04 reads as 0x0400, which is 1024.
        // With the kind byte this head is 9 bytes long.
        std::vector<uint8_t> bytes = {uint8_t(kind), 0x00, 0x04, 0x00, 0x03, 0x00, 0x08, 0x00, 0x06};
        // Bytes 0, 7, 14 and so on up to 49 hold a letter that depends on the kind ('a' for 0, 'n'
        // for 13), the others their own index. The 52 bytes bring each file to 61.
        for (int i = 0; i < 52; i++)
            bytes.push_back(uint8_t(i % 7 == 0 ? 'a' + kind : i));
        fOk = fOk && WriteBytes(dir + "/event-" + std::to_string(kind), bytes);
    }
    return fOk;
}

// A record of the field the record target reads (seed 0x00C0FFEE, the
// default field settings) and a short recording; the fuzzers mutate these.
bool RaceSeeds(const std::string& replayDir, const std::string& recordDir)
{
    const char* const replay = "vortlane-replay 1\nbuild 1.0.0\npilot Ana Lia\nfield 0N1F-J9YR\n"
                               "set _AsteroidsDensityEdge 0.01\nset _AsteroidsDensityCenter 0.5\n"
                               "set _AsteroidsMinR 0.1\nset _AsteroidsMaxR 0.6\nset _PlayerMaxSpeed 4\n"
                               "set _PlayerMinSpeed 0\nset _PlayerMaxAccel 0.3\nset _PlayerRotationsPerSecond 0.1\n"
                               "invert 0\nresult 50001 1 -9.98 -9.98 -9.98\nticks 4\ng 0.2\n16667*2\n"
                               "t -0.3 0.25\n16667\np 1\n0\nend\n";
    // The eight settings have the values of the replay's set lines above, and the last split and
    // the last ghost entry both stand at 90000, the same as best_ms.
    const char* const record =
        "{\"format\":\"vortlane-record\",\"version\":1,\"field\":\"00C1ZZE5\",\"settings\":{"
        "\"_AsteroidsDensityEdge\":0.01,\"_AsteroidsDensityCenter\":0.5,\"_AsteroidsMinR\":0.1,"
        "\"_AsteroidsMaxR\":0.6,\"_PlayerMaxSpeed\":4,\"_PlayerMinSpeed\":0,\"_PlayerMaxAccel\":0.3,"
        "\"_PlayerRotationsPerSecond\":0.1},\"best_ms\":90000,\"date\":\"2026-12-18\","
        "\"splits_ms\":[0,11250,22500,33750,45000,56250,67500,90000],\"replay\":\"best.vlreplay\","
        "\"ghost\":[[0,-10,-10,-10],[100,-9.9,-9.9,-9.9],[90000,14.5,14.5,14.5]]}";
    return WriteText(replayDir + "/replay-0.vlreplay", replay) && WriteText(recordDir + "/record-0.json", record);
}

// Requests to the board as its fuzz target reads them (the same as the
// texts in fuzz/corpus/board_request, which the corpus test replays).
bool BoardSeeds(const std::string& dir)
{
    const char* const token = "0000000000000000000000000000000000000000000000000000000000000000";
    // An empty line ends the head of each request. The two GET requests stop there; the POST ones
    // go on with a body, JSON for the registration and a replay's text for the run.
    return WriteText(dir + "/register", "POST /api/1/players\n\n{\"name\": \"Alice\"}") &&
           WriteText(dir + "/field", "GET /api/1/fields/0000-002T?top=5&around=Alice\n\n") &&
           WriteText(dir + "/page", "GET /fields/0000002t-h\n\n") &&
           WriteText(dir + "/run", std::string("POST /api/1/runs\nauthorization: Bearer ") + token +
                                       "\n\nvortlane-replay 1\nbuild 1.0.0\nfield 0N1F-J9YR\nresult 50001 8 0 0 0\n"
                                       "ticks 1\n16667\nend\n");
}

bool StandingsSeeds(const std::string& dir)
{
    // Two shapes in one text: a standing with a row, and one with an empty name, zero numbers and
    // no rows.
    return WriteText(dir + "/two", "{\"format\": \"vortlane-board-standings 1\", \"board\": "
                                   "\"https://board.example.org:443\", \"standings\": [{\"key\": \"field "
                                   "0000-002T\", \"best_name\": \"Bea\", \"best_ms\": 61000, \"rank\": 2, "
                                   "\"runs\": 2, \"fetched\": 1799990000, \"rows\": [{\"rank\": 1, \"name\": "
                                   "\"Bea\", \"time_ms\": 61000, \"run\": 4, \"replay\": true}]}, {\"key\": "
                                   "\"daily today\", \"best_name\": \"\", \"best_ms\": 0, \"rank\": 0, \"runs\": "
                                   "0, \"fetched\": 1799999000, \"rows\": []}]}\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    // The order matters twice: the calls below pick folders by index, and the parent comes first
    // because mkdir makes one level at a time.
    const std::string dirs[] = {out,
                                out + "/image_decoder",
                                out + "/settings_text",
                                out + "/event_translation",
                                out + "/replay_text",
                                out + "/record_text",
                                out + "/board_request",
                                out + "/board_standings"};
    // The result is not looked at, since a folder left by an earlier run also makes mkdir fail. A
    // folder that is really absent shows up when a seed in it cannot be written.
    for (const std::string& dir : dirs)
        mkdir(dir.c_str(), 0755);
    // The || stops at the first group that fails. Status 1 means a failed write, 2 a wrong command
    // line.
    if (!ImageSeeds(dirs[1]) || !SettingsSeeds(dirs[2]) || !EventSeeds(dirs[3]) || !RaceSeeds(dirs[4], dirs[5]) ||
        !BoardSeeds(dirs[6]) || !StandingsSeeds(dirs[7])) {
        std::fprintf(stderr, "%s: cannot write the seeds below %s\n", argv[0], out.c_str());
        return 1;
    }
    return 0;
}
