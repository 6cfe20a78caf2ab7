// SPDX-License-Identifier: MIT
// Checks the generated data folder: every file the game loads is there under
// its name, decodes, and meets the bars for size, level and looping.

#include "Loudness.h"
#include "sys/AssetFiles.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sndfile.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The environment variable overrides the folder; without it the path is relative to the working
// directory, so DataPath("Images", "roid-128.jpg") gives data/Images/roid-128.jpg.
std::string DataPath(const std::string& folder, const std::string& name)
{
    const char* dir = std::getenv("VORTLANE_DATA_DIR");
    return std::string(dir ? dir : "data") + "/" + folder + "/" + name;
}

struct Picture {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels; // top row first
    // Rows are packed without padding: in a picture 128 wide with 3 channels, At(2, 1, 0) reads
    // byte (128 + 2) * 3 = 390. Nothing is range checked, so callers keep x, y and c inside the
    // picture.
    double At(int x, int y, int c) const { return pixels[(static_cast<size_t>(y) * width + x) * channels + c]; }
    // Needs at least three channels in the order red, green, blue, which both decoders below ask
    // their library for.
    double Luma(int x, int y) const { return 0.299 * At(x, y, 0) + 0.587 * At(x, y, 1) + 0.114 * At(x, y, 2); }
};

// The base must stay the first member: the error handler is given only a pointer to it and casts
// that back to the whole struct to find the jump buffer.
struct JpegErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

bool DecodeJpeg(const std::string& path, Picture& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct cinfo;
    JpegErrorJump error;
    cinfo.err = jpeg_std_error(&error.base);
    // The library's default handler ends the process, which would take the whole test run with it.
    // Jumping back turns a bad file into a plain false.
    error.base.error_exit = [](j_common_ptr info) {
        std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
    };
    // Set before the first call that can report an error, since the handler may only jump to a
    // buffer already filled. The branch runs when an error jumps back here, and releases the
    // decoder and the file.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Asked for between the header and the start of decoding, the only time the library accepts
    // it.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.channels = cinfo.output_components;
    // Sized from the output fields, which are valid only once decompression has started.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    // Each read advances output_scanline, which both ends the loop and picks the next row's place
    // in the buffer.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &out.pixels[static_cast<size_t>(cinfo.output_scanline) * out.width * out.channels];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

bool DecodePng(const std::string& path, Picture& out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Whatever the file holds is converted to four 8-bit channels, so channel 3 can be read as
    // alpha. The format has to be set before PNG_IMAGE_SIZE, which works from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.channels = 4;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed tightly from the top, the layout Picture::At expects.
    const bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Mean absolute luma difference between column a and column b (or rows).
double LineDifference(const Picture& p, bool columns, int a, int b)
{
    // Dividing by the line's length keeps the result in luma steps, 0 to 255, whatever the
    // picture's size.
    const int length = columns ? p.height : p.width;
    double sum = 0.0;
    for (int i = 0; i < length; ++i)
        sum += columns ? std::abs(p.Luma(a, i) - p.Luma(b, i)) : std::abs(p.Luma(i, a) - p.Luma(i, b));
    return sum / length;
}

struct Decoded {
    SF_INFO info = {};
    std::vector<float> samples; // interleaved
    // The lower bound of 1 lets a Decoded that was never filled answer 0 frames instead of
    // dividing by zero. Seconds has no such guard and needs a file that was opened.
    long Frames() const { return static_cast<long>(samples.size()) / std::max(1, info.channels); }
    double Seconds() const { return static_cast<double>(Frames()) / info.samplerate; }
};

// Samples are appended to what out already holds, so callers pass a fresh Decoded. A file that
// opens but yields no samples counts as a failure too.
bool DecodeSound(const std::string& path, Decoded& out)
{
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &out.info);
    if (!file)
        return false;
    // MP3 streams may not know their length up front: read until the end.
    std::vector<float> chunk(4096 * out.info.channels);
    sf_count_t got;
    // The read counts in frames, not samples: 4096 stereo frames fill 8192 floats, hence the
    // factor of the channel count.
    while ((got = sf_readf_float(file, chunk.data(), 4096)) > 0)
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * out.info.channels);
    sf_close(file);
    return !out.samples.empty();
}

// What the LAME/Info tag of the first frame says about the stream.
struct Mp3Tag {
    bool found = false;
    int bitrateKbps = 0;
    long frames = 0;
    int delay = 0, padding = 0;
    // A frame holds 1152 samples per channel, and the encoder's filler at both ends is not music:
    // 1000 frames with delay 576 and padding 1104 leave 1152000 - 1680 = 1150320.
    long Samples() const { return frames * 1152 - delay - padding; }
};

// Each early return leaves found false, even where bitrateKbps or frames has already been filled
// in, so callers look at found first.
Mp3Tag ReadMp3Tag(const std::string& path)
{
    Mp3Tag tag;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    // An ID3v2 header is 10 bytes, and its length is stored seven bits to a byte: size bytes 0, 0,
    // 2, 1 mean 256 + 1 = 257, so the audio starts at byte 267.
    if (d.size() > 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        at = 10 + ((d[6] << 21) | (d[7] << 14) | (d[8] << 7) | d[9]);
    // The 200 bytes cover every read below: with all optional fields present in a stereo frame,
    // the last gap byte is at + 179. The mask ignores the lowest bit, which only says whether the
    // frame carries a checksum.
    if (d.size() < at + 200 || d[at] != 0xFF || (d[at + 1] & 0xFE) != 0xFA) // MPEG-1 layer III sync
        return tag;
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    // The upper four bits index the table: a byte of 0xB0 gives entry 11, 192 kbps.
    tag.bitrateKbps = kBitrates[d[at + 2] >> 4];
    const bool mono = (d[at + 3] >> 6) == 3;
    // The tag lies after the 4-byte frame header and the side information, which takes 17 bytes in
    // mono and 32 otherwise.
    const size_t info = at + 4 + (mono ? 17 : 32);
    const std::string marker(d.begin() + info, d.begin() + info + 4);
    if (marker != "Info" && marker != "Xing")
        return tag;
    const unsigned flags = (d[info + 4] << 24) | (d[info + 5] << 16) | (d[info + 6] << 8) | d[info + 7];
    // Bit 0 says the frame count is there; without it the length of the music cannot be worked
    // out.
    if (!(flags & 1))
        return tag;
    tag.frames = (d[info + 8] << 24) | (d[info + 9] << 16) | (d[info + 10] << 8) | d[info + 11];
    // The fields before the LAME part are each optional, so its place depends on the flags: byte
    // count 4, seek table 100, quality 4. With all of them it starts 120 bytes after the marker's
    // start.
    const size_t lame = info + 8 + 4 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (std::string(d.begin() + lame, d.begin() + lame + 4) != "LAME")
        return tag;
    const unsigned char* gap = &d[lame + 21];
    // Two 12-bit numbers share three bytes: 0x24, 0x04, 0x50 split into 0x240 = 576 for the delay
    // and 0x450 = 1104 for the padding.
    tag.delay = (gap[0] << 4) | (gap[1] >> 4);
    tag.padding = ((gap[1] & 0x0F) << 8) | gap[2];
    tag.found = true;
    return tag;
}

struct ImageCase {
    const char* folder;
    const char* file;
    int width, height;
};

TEST(AssetImages, DecodeAtTheirSizes)
{
    const ImageCase cases[] = {
        {"Images", "roid-128.jpg", 128, 128},
        {"Images", "starfield-1024.jpg", 1024, 1024},
        {"Icons", "vortlane-256.png", 256, 256},
        {"Icons", "vortlane-48.png", 48, 48},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.file);
        Picture p;
        const std::string path = DataPath(c.folder, c.file);
        // The extension picks the decoder. An assertion rather than an expectation, because
        // without pixels the rest has nothing to look at; it ends the whole test, later cases
        // included.
        ASSERT_TRUE(std::string(c.file).find(".png") != std::string::npos ? DecodePng(path, p) : DecodeJpeg(path, p))
            << path;
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

// The desktop's icons: every hicolor size, each the round badge.
TEST(AssetImages, ThemeIconsAtEverySize)
{
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string path = std::string(VORTLANE_BUILD_ICON_DIR) + "/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/" + VORTLANE_APP_ID + ".png";
        Picture p;
        ASSERT_TRUE(DecodePng(path, p)) << path;
        EXPECT_EQ(p.width, size);
        EXPECT_EQ(p.height, size);
        // Clear corners and a solid centre tell a round badge from a square that fills the
        // picture.
        EXPECT_EQ(p.At(0, 0, 3), 0.0);
        EXPECT_EQ(p.At(size - 1, size - 1, 3), 0.0);
        EXPECT_EQ(p.At(size / 2, size / 2, 3), 255.0);
    }
}

TEST(AssetImages, TexturesWrapWithoutASeam)
{
    struct SeamCase {
        const char* file;
        bool columns; // compare the last column with the first (else rows)
    };
    const SeamCase cases[] = {{"roid-128.jpg", true}, {"starfield-1024.jpg", true}, {"starfield-1024.jpg", false}};
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.columns ? " across x" : " across y"));
        Picture p;
        ASSERT_TRUE(DecodeJpeg(DataPath("Images", c.file), p));
        const int n = c.columns ? p.width : p.height;
        // The seam lies on a JPEG block edge: compare it with the other block edges.
        double neighbours = 0.0, distant = 0.0;
        int edges = 0;
        // Blocks are 8 pixels wide, so edges lie between 7 and 8, 15 and 16 and so on. At 128
        // pixels the loop stops at 119, giving 15 edges; the one after 127 is the seam itself and
        // is left out.
        for (int i = 7; i + 1 < n; i += 8, ++edges) {
            neighbours += LineDifference(p, c.columns, i, i + 1);
            distant += LineDifference(p, c.columns, i, (i + n / 2) % n);
        }
        neighbours /= edges;
        distant /= edges;
        const double seam = LineDifference(p, c.columns, n - 1, 0);
        // Unrelated lines must differ clearly more than neighbours, or the check says nothing.
        ASSERT_GT(distant, neighbours * 1.3);
        // With neighbours differing by 4 on average, the seam has to stay under 5.2, and the
        // distant lines must have passed that same mark.
        EXPECT_LT(seam, neighbours * 1.3) << "neighbours " << neighbours << ", distant " << distant;
    }
}

TEST(AssetImages, LookTheirPart)
{
    Picture roid, sky, icon;
    ASSERT_TRUE(DecodeJpeg(DataPath("Images", "roid-128.jpg"), roid));
    ASSERT_TRUE(DecodeJpeg(DataPath("Images", "starfield-1024.jpg"), sky));
    ASSERT_TRUE(DecodePng(DataPath("Icons", "vortlane-256.png"), icon));

    // Rock: mid-toned, textured, grey to brown (never blue).
    double sum = 0.0, sumSquares = 0.0, red = 0.0, blue = 0.0;
    for (int y = 0; y < roid.height; ++y)
        for (int x = 0; x < roid.width; ++x) {
            const double l = roid.Luma(x, y);
            sum += l;
            sumSquares += l * l;
            red += roid.At(x, y, 0);
            blue += roid.At(x, y, 2);
        }
    const double count = roid.width * roid.height;
    const double mean = sum / count;
    EXPECT_GT(mean, 50.0);
    EXPECT_LT(mean, 180.0);
    // The standard deviation, from the mean of the squares less the square of the mean. Pixels
    // half at 90 and half at 110 give sqrt(10100 - 10000) = 10, enough texture to pass; a flat
    // grey gives 0.
    EXPECT_GT(std::sqrt(sumSquares / count - mean * mean), 8.0);
    EXPECT_GE(red, blue);

    // Sky: black almost everywhere, with some bright stars.
    long dark = 0, bright = 0;
    for (int y = 0; y < sky.height; ++y)
        for (int x = 0; x < sky.width; ++x) {
            const double l = sky.Luma(x, y);
            // A comparison adds 1 or 0, so these count pixels. Lumas from 40 to 180 fall in
            // neither count.
            dark += l < 40.0;
            bright += l > 180.0;
        }
    const double pixels = static_cast<double>(sky.width) * sky.height;
    EXPECT_GT(dark / pixels, 0.9);
    EXPECT_GT(bright, 50);
    // Bounded on both sides: of 1048576 pixels, more than 50 but no more than 10485 may be bright.
    EXPECT_LT(bright / pixels, 0.01);

    // Icon: a round badge, transparent in the corners.
    EXPECT_EQ(icon.At(0, 0, 3), 0.0);
    // The fixed coordinates rely on the icon being 256 pixels square, which DecodeAtTheirSizes
    // checks.
    EXPECT_EQ(icon.At(255, 255, 3), 0.0);
    EXPECT_EQ(icon.At(128, 128, 3), 255.0);
}

TEST(AssetSounds, EffectsAreCleanAndFitTheirRoles)
{
    struct EffectCase {
        const char* file;
        double minSeconds, maxSeconds;
    };
    // Every effect of the game's list but the loop, measured below on its
    // own: a new effect needs the length its role allows here.
    const EffectCase cases[] = {
        {Asset::kFanfareSound.szName, 1.0, 2.0},   {Asset::kControlsSound.szName, 0.01, 0.15},
        {Asset::kWhamSound.szName, 0.3, 0.6},      {Asset::kAttentionSound.szName, 0.3, 2.0},
        {Asset::kRolloverSound.szName, 0.01, 0.1}, {Asset::kClickSound.szName, 0.01, 0.15},
        {Asset::kWarningSound.szName, 0.15, 0.4},
    };
    // Guards the table itself: an effect added to the game's list without a row here fails by name
    // instead of going unmeasured.
    for (const AssetFile& effect : Asset::kEffects) {
        const bool fCase = std::any_of(std::begin(cases), std::end(cases),
                                       [&](const EffectCase& c) { return std::string(c.file) == effect.szName; });
        EXPECT_TRUE(fCase || std::string(effect.szName) == Asset::kEngineHumSound.szName) << effect.szName;
    }
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.file);
        Decoded d;
        ASSERT_TRUE(DecodeSound(DataPath("Sounds", c.file), d));
        EXPECT_EQ(d.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
        EXPECT_EQ(d.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        EXPECT_EQ(d.info.samplerate, 44100);
        EXPECT_GE(d.Seconds(), c.minSeconds);
        EXPECT_LE(d.Seconds(), c.maxSeconds);
        const SignalStats s = MeasureSignal(d.samples);
        EXPECT_LT(GainToDb(s.peak), -1.0);
        EXPECT_GT(GainToDb(s.rms), -40.0);
        // A mean away from zero is a constant offset, which would jump when the sound starts or
        // stops.
        EXPECT_LT(std::fabs(s.mean), 0.001);
        // Faded in and out: no click when it starts or stops.
        for (int ch = 0; ch < d.info.channels; ++ch) {
            EXPECT_LT(std::fabs(d.samples[ch]), 0.002);
            // Samples are interleaved, so the last frame starts one channel count before the end:
            // in 1000 stereo samples it is 998 and 999.
            EXPECT_LT(std::fabs(d.samples[d.samples.size() - d.info.channels + ch]), 0.002);
        }
    }
}

TEST(AssetSounds, TheEngineHumLoopsWithoutASeam)
{
    Decoded d;
    ASSERT_TRUE(DecodeSound(DataPath("Sounds", Asset::kEngineHumSound.szName), d));
    EXPECT_EQ(d.info.samplerate, 44100);
    EXPECT_GE(d.Seconds(), 0.2);
    EXPECT_LE(d.Seconds(), 2.0);
    const SignalStats s = MeasureSignal(d.samples);
    EXPECT_LT(GainToDb(s.peak), -1.0);
    EXPECT_GT(GainToDb(s.rms), -30.0);
    EXPECT_LT(std::fabs(s.mean), 0.001);
    // The step from its last sample to its first is no bigger than the
    // steps within it: played round, it has no click.
    const int channels = d.info.channels;
    double steepest = 0.0;
    // Starting one frame in and looking back by the channel count compares each sample with the
    // one before it in the same channel, never left with right.
    for (size_t i = size_t(channels); i < d.samples.size(); ++i)
        steepest = std::max(steepest, double(std::fabs(d.samples[i] - d.samples[i - size_t(channels)])));
    for (int ch = 0; ch < channels; ++ch)
        EXPECT_LE(std::fabs(d.samples[size_t(ch)] - d.samples[d.samples.size() - size_t(channels) + size_t(ch)]),
                  steepest);
    // A low tone: a few hundred sign changes a second, not a hiss.
    size_t crossings = 0;
    // Only the first channel is counted. A pure tone changes sign twice a cycle, so the limit of
    // 600 a second corresponds to 300 Hz.
    for (size_t i = size_t(channels); i < d.samples.size(); i += size_t(channels))
        crossings += (d.samples[i] < 0.0f) != (d.samples[i - size_t(channels)] < 0.0f);
    EXPECT_LT(double(crossings) / d.Seconds(), 600.0);
}

const char* const kTracks[] = {"Ignition.mp3", "DriftField.mp3", "Perihelion.mp3", "LastGate.mp3"};

// Each track is decoded once for all the music tests; an empty result means it did not decode.
const Decoded& DecodedTrack(const std::string& track)
{
    // The map's entries stay where they are as others are added, so a reference returned for one
    // track remains valid while further ones are decoded.
    static std::map<std::string, Decoded> decoded;
    auto found = decoded.find(track);
    if (found == decoded.end()) {
        // The entry is made before decoding, so a track that fails is remembered as empty and not
        // tried again by the next test.
        found = decoded.emplace(track, Decoded()).first;
        DecodeSound(DataPath("Music", track), found->second);
    }
    return found->second;
}

TEST(AssetMusic, TracksDecodeLoopAndStayBelowFullScale)
{
    for (const char* track : kTracks) {
        SCOPED_TRACE(track);
        const std::string path = DataPath("Music", track);
        const Mp3Tag tag = ReadMp3Tag(path);
        // Without the tag a player cannot drop the encoder's delay and the loop gets a gap.
        ASSERT_TRUE(tag.found);
        EXPECT_GE(tag.bitrateKbps, 160);
        const Decoded& d = DecodedTrack(track);
        ASSERT_FALSE(d.samples.empty());
        ASSERT_EQ(d.info.channels, 2);
        EXPECT_EQ(d.info.samplerate, 44100);
        // A decoder that ignores the tag leaves the delay (plus its own) in front: drop it here.
        long skip = 0;
        if (d.Frames() >= tag.frames * 1152 - 2)
            skip = tag.delay + 529;
        ASSERT_GE(d.Frames() - skip, tag.Samples());
        EXPECT_LE(d.Frames() - skip, tag.Samples() + 1);
        // Exactly the music's own frames, times two for the stereo pairs asserted above. The
        // assertion on the length keeps the end of this range inside the decoded samples.
        std::vector<float> pcm(d.samples.begin() + skip * 2, d.samples.begin() + (skip + tag.Samples()) * 2);
        const double seconds = pcm.size() / 2 / 44100.0;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);

        const SignalStats s = MeasureSignal(pcm);
        EXPECT_LT(GainToDb(s.peak), -1.0);
        EXPECT_GT(GainToDb(s.rms), -30.0);
        EXPECT_LT(std::fabs(s.mean), 0.002);

        // The seam: the last 10 ms run into the first 10 ms as if the track went on.
        const long frames = static_cast<long>(pcm.size() / 2), window = 441;
        for (int ch = 0; ch < 2; ++ch) {
            // Treats the track as a ring, so that at(-1) is its last frame. The remainder of a
            // negative number is negative in C++, hence the added length before the second one.
            auto at = [&](long i) { return static_cast<double>(pcm[((i % frames + frames) % frames) * 2 + ch]); };
            double largestStep = 0.0, largestBend = 0.0, energyEnd = 0.0, energyStart = 0.0;
            // Starting two frames in keeps at(i - 2) inside the window.
            for (long i = -window + 2; i < window; ++i) {
                // At 0 and 1 the differences reach across the seam. They are what is being judged,
                // so they must not raise the limits they are held to below.
                if (i == 0 || i == 1)
                    continue;
                largestStep = std::max(largestStep, std::fabs(at(i) - at(i - 1)));
                // The second difference finds a kink that the step alone misses: 0, 0.1, 0.2, 0.1
                // moves by 0.1 each time, yet at the turn the bend is 0.2 in size.
                largestBend = std::max(largestBend, std::fabs(at(i) - 2.0 * at(i - 1) + at(i - 2)));
            }
            for (long i = 0; i < window; ++i) {
                energyStart += at(i) * at(i);
                // Walks back from the last frame, -1 to -441, to mirror the frames 0 to 440 summed
                // for the start.
                energyEnd += at(-1 - i) * at(-1 - i);
            }
            EXPECT_LE(std::fabs(at(0) - at(-1)), largestStep) << "channel " << ch;
            EXPECT_LE(std::fabs(at(0) - 2.0 * at(-1) + at(-2)), largestBend) << "channel " << ch;
            EXPECT_LE(std::fabs(at(1) - 2.0 * at(0) + at(-1)), largestBend) << "channel " << ch;
            // No silence on either side of the seam (a gap would show as one).
            EXPECT_GT(GainToDb(std::sqrt(energyStart / window)), -45.0) << "channel " << ch;
            EXPECT_GT(GainToDb(std::sqrt(energyEnd / window)), -45.0) << "channel " << ch;
        }
    }
}

TEST(AssetMusic, LoudnessMatchesAcrossTracks)
{
    std::vector<double> loudness;
    for (const char* track : kTracks) {
        const Decoded& d = DecodedTrack(track);
        ASSERT_FALSE(d.samples.empty()) << track;
        loudness.push_back(IntegratedLoudness(d.samples, d.info.channels, d.info.samplerate));
    }
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    double mean = 0.0;
    for (double l : loudness)
        mean += l / loudness.size();
    // Measured from the mean, so one odd track cannot hide: at -18, -18, -18 and -14 the mean is
    // -17, and the loudest, 3 above it, fails.
    EXPECT_LE(*loudest - mean, 2.0);
    EXPECT_LE(mean - *quietest, 2.0);
    EXPECT_GT(mean, -24.0);
}

} // namespace
