// SPDX-License-Identifier: MIT
#include "platform/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

constexpr uint32_t kCodeJPEG = FourCC('J', 'P', 'E', 'G');

bool IsJPEG(const unsigned char* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// libjpeg reports errors by calling a function that must not return; we jump
// back out. Its warnings are silent, except that a file cut short is an
// error: libjpeg would otherwise hand back grey rows as if all were well.
struct JpegErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrorTrap*>(cinfo->err)->jump, 1); }

void JpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        JpegFail(cinfo);
}

void JpegQuiet(j_common_ptr) {}

void InstallTrap(jpeg_decompress_struct* cinfo, JpegErrorTrap* trap)
{
    cinfo->err = jpeg_std_error(&trap->mgr);
    trap->mgr.error_exit = JpegFail;
    trap->mgr.emit_message = JpegMessage;
    trap->mgr.output_message = JpegQuiet;
}

// Reads the header into width and height and, when decode is set, decodes
// the whole image into rows of BGRA, each written where rowTarget says.
// rowTarget must not throw: it runs between setjmp and longjmp.
template <typename RowTarget>
bool JpegRead(const unsigned char* data, size_t size, bool decode, RowTarget rowTarget, int* width, int* height)
{
    jpeg_decompress_struct cinfo;
    JpegErrorTrap trap;
    InstallTrap(&cinfo, &trap);
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    *width = int(cinfo.image_width);
    *height = int(cinfo.image_height);
    if (decode) {
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = rowTarget(int(cinfo.output_scanline));
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return *width > 0 && *height > 0;
}

template <typename RowTarget> bool JpegDecode(const unsigned char* data, size_t size, RowTarget rowTarget)
{
    int width = 0;
    int height = 0;
    return JpegRead(data, size, true, rowTarget, &width, &height);
}

bool JpegReadSize(const unsigned char* data, size_t size, int* width, int* height)
{
    return JpegRead(
        data, size, false, [](int) { return JSAMPROW(nullptr); }, width, height);
}

uint32_t SdlImageCode(SDL_RWops* rw)
{
    if (IMG_isPNG(rw))
        return FourCC('P', 'N', 'G', 'f');
    if (IMG_isBMP(rw))
        return FourCC('B', 'M', 'P', 'f');
    if (IMG_isGIF(rw))
        return FourCC('G', 'I', 'F', 'f');
    if (IMG_isTIF(rw))
        return FourCC('T', 'I', 'F', 'F');
    if (IMG_isWEBP(rw))
        return FourCC('W', 'E', 'B', 'P');
    return 0;
}

// Source pixels, BGRA, top row first, rowBytes apart.
struct Pixels {
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    const unsigned char* bytes = nullptr;
};

// Bilinear sample positions along one axis: for each target index, the two
// source indices and the weight of the second, pixel centres aligned.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<float> weight;
};

Taps MakeTaps(int sourceLength, int targetLength)
{
    Taps taps;
    taps.first.resize(targetLength);
    taps.second.resize(targetLength);
    taps.weight.resize(targetLength);
    const double step = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; i++) {
        double position = (i + 0.5) * step - 0.5;
        if (position < 0)
            position = 0;
        if (position > sourceLength - 1)
            position = sourceLength - 1;
        int lower = int(position);
        int upper = lower + 1 < sourceLength ? lower + 1 : lower;
        taps.first[i] = lower;
        taps.second[i] = upper;
        taps.weight[i] = float(position - lower);
    }
    return taps;
}

// Scales the source over the whole target, the target's first row being the
// source's bottom row.
void ScaleToFillFlipped(const Pixels& source, unsigned char* target, int width, int height)
{
    const Taps columns = MakeTaps(source.width, width);
    const Taps rows = MakeTaps(source.height, height);
    const size_t sourceRowBytes = source.rowBytes;
    for (int y = 0; y < height; y++) {
        const int rowFromTop = height - 1 - y;
        const unsigned char* upper = source.bytes + rows.first[rowFromTop] * sourceRowBytes;
        const unsigned char* lower = source.bytes + rows.second[rowFromTop] * sourceRowBytes;
        const float wy = rows.weight[rowFromTop];
        unsigned char* out = target + size_t(y) * width * 4;
        for (int x = 0; x < width; x++) {
            const int left = columns.first[x] * 4;
            const int right = columns.second[x] * 4;
            const float wx = columns.weight[x];
            for (int c = 0; c < 4; c++) {
                float top = upper[left + c] + (upper[right + c] - upper[left + c]) * wx;
                float bottom = lower[left + c] + (lower[right + c] - lower[left + c]) * wx;
                out[x * 4 + c] = static_cast<unsigned char>(top + (bottom - top) * wy + 0.5f);
            }
        }
    }
}

void CopyClipped(const Pixels& source, unsigned char* target, int width, int height)
{
    std::memset(target, 0, size_t(width) * height * 4);
    const int copyWidth = source.width < width ? source.width : width;
    const int copyHeight = source.height < height ? source.height : height;
    for (int y = 0; y < copyHeight; y++)
        std::memcpy(target + size_t(y) * width * 4, source.bytes + size_t(y) * source.rowBytes, size_t(copyWidth) * 4);
}

void Place(const Pixels& source, unsigned char* target, int width, int height, bool scaleToFill)
{
    if (scaleToFill)
        ScaleToFillFlipped(source, target, width, height);
    else
        CopyClipped(source, target, width, height);
}

} // namespace

struct ImageDecoder::Impl {
    const unsigned char* data = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;
    uint32_t code = 0;
    SDL_Surface* surface = nullptr; // decoded BGRA, for formats other than JPEG
};

ImageDecoder* ImageDecoder::Open(const unsigned char* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    std::unique_ptr<Impl> impl(new Impl);
    impl->data = data;
    impl->size = size;
    if (IsJPEG(data, size)) {
        if (!JpegReadSize(data, size, &impl->width, &impl->height))
            return nullptr;
        impl->code = kCodeJPEG;
    } else {
        // SDL_image has no header-only path; the decoded surface is kept for Draw.
        SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
        if (!rw)
            return nullptr;
        impl->code = SdlImageCode(rw);
        SDL_Surface* decoded = impl->code ? IMG_Load_RW(rw, 0) : nullptr;
        SDL_RWclose(rw);
        if (!decoded)
            return nullptr;
        impl->surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_BGRA32, 0);
        SDL_FreeSurface(decoded);
        if (!impl->surface || impl->surface->w <= 0 || impl->surface->h <= 0) {
            if (impl->surface)
                SDL_FreeSurface(impl->surface);
            return nullptr;
        }
        impl->width = impl->surface->w;
        impl->height = impl->surface->h;
    }
    ImageDecoder* decoder = new ImageDecoder;
    decoder->m_pimpl = impl.release();
    return decoder;
}

ImageDecoder::~ImageDecoder()
{
    if (m_pimpl->surface)
        SDL_FreeSurface(m_pimpl->surface);
    delete m_pimpl;
}

int ImageDecoder::Width() const { return m_pimpl->width; }
int ImageDecoder::Height() const { return m_pimpl->height; }
uint32_t ImageDecoder::FormatCode() const { return m_pimpl->code; }

bool ImageDecoder::Draw(unsigned char* bgra, int width, int height, bool scaleToFill)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    const Impl& image = *m_pimpl;
    if (image.surface) {
        SDL_Surface* surface = image.surface;
        if (SDL_LockSurface(surface) != 0)
            return false;
        const Pixels pixels{image.width, image.height, size_t(surface->pitch),
                            static_cast<const unsigned char*>(surface->pixels)};
        Place(pixels, bgra, width, height, scaleToFill);
        SDL_UnlockSurface(surface);
        return true;
    }

    // The common case, an image already of the buffer's size, decodes
    // straight into the buffer in mirrored row order.
    if (scaleToFill && image.width == width && image.height == height) {
        const size_t rowBytes = size_t(width) * 4;
        return JpegDecode(image.data, image.size, [&](int row) { return bgra + size_t(height - 1 - row) * rowBytes; });
    }
    const size_t rowBytes = size_t(image.width) * 4;
    std::unique_ptr<unsigned char[]> decoded(new (std::nothrow) unsigned char[rowBytes * image.height]);
    if (!decoded)
        return false;
    unsigned char* base = decoded.get();
    if (!JpegDecode(image.data, image.size, [&](int row) { return base + size_t(row) * rowBytes; }))
        return false;
    Place(Pixels{image.width, image.height, rowBytes, base}, bgra, width, height, scaleToFill);
    return true;
}
