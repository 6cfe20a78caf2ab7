// SPDX-License-Identifier: MIT
#include "gfx/GLError.h"
#include "GfxTestSupport.h"

#include "gfx/ImageFile.h"
#include "gfx/ImageTexture.h"
#include "platform/ImageDecoder.h"
#include "sys/Resources.h"

#include <cstdlib>
#include <iterator>
#include <unistd.h>

namespace {

// Checks how image files become GL textures: the buffer size chosen, the row order, the pixel
// values, and what a failed load leaves behind. Tests write small pictures into the fixture's
// private Images folder, load them by bare name through LoadImageTexture or ImageFile, and compare
// the pixels read back with the colours that were drawn. The failure tests capture stderr around
// the load, because the log line is part of what they check. The last test covers the power-of-two
// rounding alone and needs neither the fixture nor GL.
class ImageTexture : public GLSuite {
protected:
    std::string ImagePath(const std::string& name) const { return m_data.File("Images", name); }

    PrivateDataFolder m_data{"Images"};
};

// Three clearly different channels, so swapped red and blue (200 against 40) cannot pass within
// the tolerance of 3.
const RGB kFlat = {200, 100, 40};

// JPEG is lossy, so its colours are compared within a tolerance, bounds included. Byte arguments
// become int first, so the difference may go below zero without wrapping.
bool Near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

TEST_F(ImageTexture, BufferSidesArePowersOfTwoUpTo1024AndTheImageFillsThem)
{
    struct Case {
        // The sides are rounded up and capped separately, so the proportions may change: 1000 x
        // 500 becomes 1024 x 512, while 3000 x 10 becomes 1024 x 16.
        int width, height, texWidth, texHeight;
    } cases[] = {
        {1000, 500, 1024, 512}, {2048, 2048, 1024, 1024}, {100, 60, 128, 64},       {3000, 10, 1024, 16},
        {1, 1, 1, 1},           {128, 128, 128, 128},     {1024, 1024, 1024, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size is part of the name, so every case loads its own file and not one left by the
        // case before.
        const std::string name = "flat-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg";
        ASSERT_TRUE(WriteJpeg(ImagePath(name), c.width, c.height, [](int, int) { return kFlat; }));
        GLuint texture = 0;
        ASSERT_EQ(LoadImageTexture(&texture, name.c_str()), 0);
        int width = 0;
        int height = 0;
        std::vector<unsigned char> bgra = ReadTexture(GL_TEXTURE_2D, texture, GL_BGRA, &width, &height);
        EXPECT_EQ(width, c.texWidth);
        EXPECT_EQ(height, c.texHeight);
        // Scaled to fill: no part of the buffer is left undefined or black.
        size_t wrong = 0;
        // Steps one BGRA texel at a time and counts the bad ones, so a wrong 1024 x 1024 texture
        // gives one failure instead of up to a million.
        for (size_t i = 0; i < bgra.size(); i += 4)
            if (!Near(bgra[i], kFlat.b, 3) || !Near(bgra[i + 1], kFlat.g, 3) || !Near(bgra[i + 2], kFlat.r, 3) ||
                bgra[i + 3] != 255)
                wrong++;
        EXPECT_EQ(wrong, 0u);
        GLint filter = 0;
        GLint wrap = 0;
        // These queries answer for whatever is bound to GL_TEXTURE_2D, so the texture just loaded
        // has to be bound still.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
        EXPECT_EQ(filter, GL_LINEAR);
        EXPECT_EQ(wrap, GL_REPEAT);
        glDeleteTextures(1, &texture);
    }
    EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageTexture, FirstRowInMemoryIsTheImagesBottomRow)
{
    // Every pixel distinct, in an exact format, so the mirror is checked pixel by pixel.
    auto colorAt = [](int x, int y) {
        // With x up to 3 and y up to 1, red runs from 10 to 130 and green is 20 or 70, so nothing
        // overflows a byte.
        return RGB{static_cast<unsigned char>(10 + 40 * x), static_cast<unsigned char>(20 + 50 * y), 77};
    };
    // An interlaced PNG stores its pixels in several passes, not row after row, yet must give the
    // same mirrored buffer.
    for (bool fInterlaced : {false, true}) {
        SCOPED_TRACE(fInterlaced ? "interlaced" : "plain");
        ASSERT_TRUE(WriteBytes(ImagePath("known.png"), EncodePng(4, 2, colorAt, fInterlaced)));
        ImageFile* image = ImageFile::imageWithName("known.png");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->image_size.width, 4);
        EXPECT_EQ(image->image_size.height, 2);
        ASSERT_TRUE(image->CreateImageWithBitdepth(32));
        // 4 pixels x 2 rows x 4 bytes is 32 bytes: rows follow each other without padding, which
        // the offset sum below relies on.
        ASSERT_EQ(image->buffer_memory_size, 4u * 2 * 4);
        for (int row = 0; row < 2; row++)
            for (int x = 0; x < 4; x++) {
                const unsigned char* p = image->buffer_ptr + (row * 4 + x) * 4;
                // Memory row 0 is image row 1. At row 0, x 2 the picture has RGB (90, 70, 77),
                // stored as the bytes 77, 70, 90, 255.
                RGB expected = colorAt(x, 1 - row);
                EXPECT_EQ(p[0], expected.b) << row << "," << x;
                EXPECT_EQ(p[1], expected.g) << row << "," << x;
                EXPECT_EQ(p[2], expected.r) << row << "," << x;
                EXPECT_EQ(p[3], 255);
            }
        delete image;
    }

    // The same through a JPEG and GL: red top-left block, blue bottom-left.
    auto quadrants = [](int x, int y) {
        // The colours change at 8, the side of a JPEG block, so no brightness block mixes two
        // colours and a tolerance of 6 is enough.
        if (y < 8)
            return x < 8 ? RGB{255, 0, 0} : RGB{0, 255, 0};
        return x < 8 ? RGB{0, 0, 255} : RGB{255, 255, 255};
    };
    ASSERT_TRUE(WriteJpeg(ImagePath("quadrants.jpg"), 16, 16, quadrants));
    GLuint texture = 0;
    ASSERT_EQ(LoadImageTexture(&texture, "quadrants.jpg"), 0);
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba = ReadTexture(GL_TEXTURE_2D, texture, GL_RGBA, &width, &height);
    ASSERT_EQ(width, 16);
    for (int t = 0; t < 16; t++)
        for (int s = 0; s < 16; s++) {
            // Texture row t = 0 is image row 15, so the lower left of the texture must be blue.
            RGB expected = quadrants(s, 15 - t);
            const unsigned char* p = &rgba[(t * 16 + s) * 4];
            ASSERT_TRUE(Near(p[0], expected.r, 6) && Near(p[1], expected.g, 6) && Near(p[2], expected.b, 6))
                << "texel s=" << s << " t=" << t;
        }
    glDeleteTextures(1, &texture);

    // And through the scaling path: 100 x 60, red above blue, into 128 x 64.
    ASSERT_TRUE(WriteJpeg(ImagePath("halves.jpg"), 100, 60, [](int, int y) {
        return y < 32 ? RGB{255, 0, 0} : RGB{0, 0, 255};
    }));
    ASSERT_EQ(LoadImageTexture(&texture, "halves.jpg"), 0);
    rgba = ReadTexture(GL_TEXTURE_2D, texture, GL_RGBA, &width, &height);
    ASSERT_EQ(width, 128);
    ASSERT_EQ(height, 64);
    // Both side edges and the middle: had the 100 pixels not been stretched to 128, column 127
    // would lie outside the picture.
    for (int s : {0, 64, 127}) {
        // Rows 2 and 61 are close to the bottom and top of the 64. The colour edge, 28 image rows
        // from the bottom, lands near row 30, so smoothing there does not reach either.
        const unsigned char* bottom = &rgba[(2 * 128 + s) * 4];
        const unsigned char* top = &rgba[(61 * 128 + s) * 4];
        EXPECT_TRUE(bottom[2] > 240 && bottom[0] < 15) << "s=" << s;
        EXPECT_TRUE(top[0] > 240 && top[2] < 15) << "s=" << s;
    }
    glDeleteTextures(1, &texture);
}

TEST_F(ImageTexture, GeneratedAssetLoadsAtItsOwnSize)
{
    // The asset is looked for in the usual data folder instead of the fixture's own, so this has
    // to come before FindResource and both loads.
    SetDataDirOverride(m_data.UsualDataDir());
    if (FindResource("roid-128.jpg", "Images").empty())
        GTEST_SKIP() << "generated assets not built";
    GLuint first = 0;
    GLuint second = 0;
    ASSERT_EQ(LoadImageTexture(&first, "roid-128.jpg"), 0);
    ASSERT_EQ(LoadImageTexture(&second, "roid-128.jpg"), 0);
    // Loading one name twice gives two separate textures, so deleting the first must leave the
    // second whole, as the read below confirms.
    EXPECT_NE(first, second);
    glDeleteTextures(1, &first);
    int width = 0;
    int height = 0;
    ReadTexture(GL_TEXTURE_2D, second, GL_RGBA, &width, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    glDeleteTextures(1, &second);
}

TEST_F(ImageTexture, FailuresLeaveAFreshEmptyTextureAndLogTheName)
{
    ASSERT_TRUE(WriteJpeg(ImagePath("good.jpg"), 64, 64, [](int x, int y) {
        return RGB{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 128};
    }));
    std::vector<unsigned char> jpeg = ReadBytes(ImagePath("good.jpg"));
    ASSERT_GT(jpeg.size(), 200u);
    std::vector<unsigned char> noise(4096);
    // The fixed seed gives the same noise in every run. Unsigned overflow wraps by definition, and
    // bits 16 to 23 are taken because the low bits of such a generator repeat quickly.
    unsigned seed = 12345;
    for (auto& byte : noise)
        byte = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
    // The two start bytes of a real JPEG, then 0xFF to open another marker: the file begins like a
    // JPEG and breaks only after that.
    std::vector<unsigned char> jpegHeaderThenNoise(jpeg.begin(), jpeg.begin() + 2);
    jpegHeaderThenNoise.push_back(0xFF);
    jpegHeaderThenNoise.insert(jpegHeaderThenNoise.end(), noise.begin(), noise.end());

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        // Tells a file that does not exist (missing.jpg) from one that exists with no bytes
        // (empty.jpg).
        bool write;
    } cases[] = {
        {"missing.jpg", {}, false},
        {"empty.jpg", {}, true},
        {"truncated.jpg", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), true},
        {"noise.jpg", noise, true},
        {"marker-then-noise.jpg", jpegHeaderThenNoise, true},
    };
    GLuint previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            ASSERT_TRUE(WriteBytes(ImagePath(c.name), c.bytes));
        }
        GLuint texture = 0;
        testing::internal::CaptureStderr();
        int result = LoadImageTexture(&texture, c.name);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_NE(texture, 0u);
        // The textures of this loop are not deleted: GL may hand a freed name out again, and this
        // comparison would then fail for no reason.
        EXPECT_NE(texture, previous);
        EXPECT_NE(log.find(std::string("Unable to load texture ") + c.name + "\n"), std::string::npos) << log;
        glBindTexture(GL_TEXTURE_2D, texture);
        // Starts at -1, so a query that sets nothing is not taken for the 0 that GL reports for a
        // texture without an image.
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 0);
        previous = texture;
    }
    EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
}

// Files that are no JPEG or PNG, or larger than the game ever draws, are
// refused from their header or their size before any pixel memory is spent:
// each is the missing image, with exactly one log line.
TEST_F(ImageTexture, ForeignFormatsAndOversizedFilesAreRefusedBeforeDecoding)
{
    // A GIF whose screen claims 65535 x 65535 pixels.
    const std::vector<unsigned char> gif = {
        'G',  'I',  'F',  '8',  '9',  'a',  0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
        0xFF, 0x21, 0xFE, 0x20, 'a',  ' ',  'c',  'o',  'm',  'm',  'e',  'n',  't',  ' ',  't',  'o',  ' ',  'm',
        'a',  'k',  'e',  ' ',  'i',  't',  ' ',  '7',  '0',  ' ',  'b',  'y',  't',  'e',  's',  0x00, 0x2C, 0x00,
        0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B, 0x00, 0x00};
    ASSERT_EQ(gif.size(), 70u);
    // A good 1 x 1 PNG with a gAMA chunk after its header that claims half a
    // megabyte the file does not hold.
    std::vector<unsigned char> badGamma = EncodePng(1, 1, [](int, int) { return kFlat; });
    ASSERT_GT(badGamma.size(), 33u);
    const unsigned char gammaChunk[] = {0x00, 0x08, 0x00, 0x04, 'g', 'A', 'M', 'A', 0, 1, 0x86, 0xA0};
    // The PNG signature takes 8 bytes and the header chunk 25, so offset 33 is the first byte
    // after the header.
    badGamma.insert(badGamma.begin() + 33, std::begin(gammaChunk), std::end(gammaChunk));

    // One pixel over the limit in width alone. The pictures are 8 rows and 1 row high, so they
    // stay small and are still refused.
    const int tooWide = ImageDecoder::kMaxImageSide + 1;
    ASSERT_TRUE(WriteJpeg(ImagePath("wide.jpg"), tooWide, 8, [](int, int) { return kFlat; }));
    ASSERT_TRUE(WriteBytes(ImagePath("wide.png"), EncodePng(tooWide, 1, [](int, int) { return kFlat; })));
    ASSERT_TRUE(WriteBmp(ImagePath("picture.bmp"), 4, 4, [](int, int) { return kFlat; }));
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        long long sparseSize; // > 0: the bytes, then a hole up to this size
    } cases[] = {
        {"gif-under-a-jpeg-name.jpg", gif, 0},
        {"bad-gamma.png", badGamma, 0},
        {"wide.jpg", {}, 0},
        {"wide.png", {}, 0},
        {"picture.bmp", {}, 0},
        {"sparse-100-gb.jpg", {0xFF, 0xD8, 0xFF, 0xE0}, 100LL << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty bytes mean that the picture was already written above; writing here would wipe it.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteBytes(ImagePath(c.name), c.bytes));
        }
        if (c.sparseSize > 0) {
            // Growing a file with truncate writes no data, so where the file system keeps holes
            // the 100 GB take almost no disk space.
            ASSERT_EQ(truncate(ImagePath(c.name).c_str(), off_t(c.sparseSize)), 0);
        }
        GLuint texture = 0;
        testing::internal::CaptureStderr();
        const int result = LoadImageTexture(&texture, c.name);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        // The whole log is compared, not searched, so a second line from a decoder would fail the
        // test.
        EXPECT_EQ(log, std::string("Unable to load texture ") + c.name + "\n");
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 0);
        glDeleteTextures(1, &texture);
    }
    EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
}

TEST(ImageSizing, Power2Ceiling)
{
    struct Case {
        // Zero rounds to 1. For 0xFFFFFFFF the next power, 2^32, does not fit, so the result stays
        // at the highest bit, 0x80000000.
        unsigned n, expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {60, 64}, {1024, 1024}, {1025, 2048}, {0xFFFFFFFFu, 0x80000000u}};
    for (const Case& c : cases)
        EXPECT_EQ(Power2Ceiling(c.n), c.expected) << c.n;
}

} // namespace
