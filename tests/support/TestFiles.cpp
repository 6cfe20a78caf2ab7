// SPDX-License-Identifier: MIT
#include "support/TestFiles.h"

#include "Assets.h"

#include <cstdio>

namespace {

// Turns a colour function into image files and moves raw bytes to and from disk. RgbImage samples
// colorAt once for each pixel, row by row, into a packed buffer that the JPEG and PNG writers hand
// to the encoders. WriteBmp lays out its header and rows itself and saves them through WriteBytes.
// The writers report failure as false, but ReadBytes gives an empty vector both for a file it
// can't open and for an empty one.
Image RgbImage(int width, int height, const std::function<RGB(int, int)>& colorAt)
{
    Image image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.pixels.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const RGB color = colorAt(x, y);
            unsigned char* p = &image.pixels[(size_t(y) * width + x) * 3];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
        }
    return image;
}

} // namespace

bool WriteJpeg(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt)
{
    return WriteJpeg(path, RgbImage(width, height, colorAt), 100);
}

std::vector<unsigned char> EncodePng(int width, int height, const std::function<RGB(int, int)>& colorAt,
                                     bool fInterlaced)
{
    return EncodePng(PixelsOf(RgbImage(width, height, colorAt)), fInterlaced);
}

bool WritePng(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt)
{
    // The temporary file sits beside the target, so the rename stays within one folder and
    // replaces an older file in one step. When encoding fails, the rename is skipped and the older
    // file stays.
    const std::string temporary = path + ".part";
    return WritePng(temporary, RgbImage(width, height, colorAt)) && std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty vector may have a null data pointer, so fwrite is skipped; the empty file is still
    // made and counts as success.
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because it flushes what is still buffered.
    return std::fclose(file) == 0 && written == bytes.size();
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    return WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    // An int, so that a 0xFF byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

// An uncompressed 24-bit BMP: exact pixels, unlike a JPEG.
bool WriteBmp(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const unsigned dataSize = unsigned(rowBytes * height);
    // 54 bytes are the 14-byte file header and the 40-byte info header. The zero fill also
    // supplies the row padding and the header fields not set below.
    std::vector<unsigned char> bytes(54 + dataSize, 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; i++)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, unsigned(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, unsigned(width));
    put32(22, unsigned(height)); // positive: rows stored bottom first
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; y++) {
        // At a height of 2, y = 0 lands in the second stored row.
        unsigned char* row = &bytes[54 + size_t(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; x++) {
            RGB color = colorAt(x, y);
            row[x * 3] = color.b;
            row[x * 3 + 1] = color.g;
            row[x * 3 + 2] = color.r;
        }
    }
    return WriteBytes(path, bytes);
}
