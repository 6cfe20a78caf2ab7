// SPDX-License-Identifier: MIT
#include "platform/Screenshot.h"

#include "platform/Log.h"
#include "platform/UserDirs.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Enough for several shots within one second.
constexpr int kMaxNameTries = 100;

bool WritePng(FILE* file, int width, int height, const unsigned char* rgb)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

enum class WriteResult { kWritten, kExists, kFailed };

WriteResult WriteNewPng(const std::string& path, int width, int height, const unsigned char* rgb)
{
    if (width <= 0 || height <= 0 || !rgb)
        return WriteResult::kFailed;
    // O_EXCL: never through a link or over a file that is already there.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return WriteResult::kExists;
        LogLine("Unable to write the screenshot %s: %s", path.c_str(), std::strerror(errno));
        return WriteResult::kFailed;
    }
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(path.c_str());
        return WriteResult::kFailed;
    }
    const bool fWritten = WritePng(file, width, height, rgb);
    const bool fClosed = std::fclose(file) == 0;
    if (!fWritten || !fClosed) {
        LogLine("Unable to write the screenshot %s", path.c_str());
        unlink(path.c_str());
        return WriteResult::kFailed;
    }
    return WriteResult::kWritten;
}

} // namespace

bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgb)
{
    return WriteNewPng(path, width, height, rgb) == WriteResult::kWritten;
}

std::string SaveScreenshot(int width, int height)
{
    if (width <= 0 || height <= 0)
        return "";
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom, PNG from the top.
    std::vector<unsigned char> rgb(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgb[static_cast<size_t>(y) * rowBytes], &pixels[static_cast<size_t>(height - 1 - y) * rowBytes],
                    rowBytes);

    const std::string folder = PicturesDir() + "/Vortlane";
    if (!MakeDirs(folder)) {
        LogLine("Unable to create the screenshot folder %s", folder.c_str());
        return "";
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int i = 1; i <= kMaxNameTries; ++i) {
        std::string path = folder + "/vortlane-" + stamp;
        if (i > 1)
            path += "-" + std::to_string(i);
        path += ".png";
        const WriteResult result = WriteNewPng(path, width, height, rgb.data());
        if (result == WriteResult::kWritten) {
            LogLine("Screenshot saved: %s", path.c_str());
            return path;
        }
        if (result == WriteResult::kFailed)
            return "";
    }
    LogLine("Unable to find a free name for the screenshot in %s", folder.c_str());
    return "";
}
