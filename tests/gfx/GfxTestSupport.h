// SPDX-License-Identifier: MIT
#pragma once

#include "platform/OffscreenGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

struct RGB {
    unsigned char r, g, b;
};

// A JPEG with every pixel from colorAt(x, y), y = 0 the top row; quality 100
// without chroma subsampling so that flat 8 x 8 blocks come back nearly exact.
inline bool WriteJpeg(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; c++)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; x++) {
            RGB color = colorAt(x, int(cinfo.next_scanline));
            row[x * 3] = color.r;
            row[x * 3 + 1] = color.g;
            row[x * 3 + 2] = color.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

inline bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    return std::fclose(file) == 0 && written == bytes.size();
}

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

// An 8-bit RGB PNG with every pixel from colorAt(x, y), y = 0 the top row:
// exact pixels, unlike a JPEG. Adam7-interlaced when asked.
inline std::vector<unsigned char> EncodePng(int width, int height, const std::function<RGB(int, int)>& colorAt,
                                            bool fInterlaced = false)
{
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, size_t length) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 fInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::vector<unsigned char>> rows(size_t(height), std::vector<unsigned char>(size_t(width) * 3));
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            RGB color = colorAt(x, y);
            rows[y][x * 3] = color.r;
            rows[y][x * 3 + 1] = color.g;
            rows[y][x * 3 + 2] = color.b;
        }
        rowPointers.push_back(rows[y].data());
    }
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// An uncompressed 24-bit BMP: exact pixels, unlike a JPEG.
inline bool WriteBmp(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const unsigned dataSize = unsigned(rowBytes * height);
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

// A fresh empty folder under the build's temporary space.
inline std::string MakeTempDir(const char* tag)
{
    std::string pattern = std::string("/tmp/vortlane-") + tag + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

// One hidden window and GL context shared by the tests of a suite.
class GLSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pgl = new OffscreenGL(320, 240); }
    static void TearDownTestSuite()
    {
        delete s_pgl;
        s_pgl = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_pgl && s_pgl->IsValid()) << "no GL context (is DISPLAY set?)";
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    static OffscreenGL* s_pgl;
};

inline OffscreenGL* GLSuite::s_pgl = nullptr;

// Level 0 of a texture as 8-bit pixels in the given format, row 0 first.
inline std::vector<unsigned char> ReadTexture(GLenum target, GLuint texture, GLenum format, int* width, int* height)
{
    glBindTexture(target, texture);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &h);
    *width = w;
    *height = h;
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!pixels.empty())
        glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
