// SPDX-License-Identifier: MIT
#include "platform/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace {

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

constexpr uint32_t kCodeJPEG = FourCC('J', 'P', 'E', 'G');
constexpr uint32_t kCodePNG = FourCC('P', 'N', 'G', 'f');

bool IsJPEG(const unsigned char* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool IsPNG(const unsigned char* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool SizeAllowed(unsigned width, unsigned height)
{
    return width > 0 && height > 0 && width <= unsigned(ImageDecoder::kMaxImageSide) &&
           height <= unsigned(ImageDecoder::kMaxImageSide);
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

// A progressive JPEG may hold any number of scans, each a pass over the
// whole image; ours have at most a dozen. Beyond this many it is an attack.
constexpr int kMaxJpegScans = 100;

void JpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        JpegFail(cinfo);
}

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
    jpeg_progress_mgr progress = {};
    progress.progress_monitor = JpegProgress;
    InstallTrap(&cinfo, &trap);
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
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
    return true;
}

// libpng reads from the bytes in memory; a read past their end is an error,
// so a chunk that claims more bytes than the file holds fails at once.
struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void PngReadBytes(png_structp png, png_bytep out, size_t length)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "file cut short");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Errors jump back out of libpng; warnings are not worth a log line each (a
// damaged file could print thousands).
void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuiet(png_structp, png_const_charp) {}

// Ancillary chunks our images never need much of: a few, each small.
constexpr png_uint_32 kMaxPngChunks = 64;
constexpr png_alloc_size_t kMaxPngChunkBytes = 1 << 20;

// As JpegRead, for PNG: any colour type and depth comes out as 8-bit BGRA,
// opaque where the file has no alpha.
template <typename RowTarget>
bool PngRead(const unsigned char* data, size_t size, bool decode, RowTarget rowTarget, int* width, int* height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, ImageDecoder::kMaxImageSide, ImageDecoder::kMaxImageSide);
    png_set_chunk_cache_max(png, kMaxPngChunks);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_read_fn(png, &source, PngReadBytes);
    png_read_info(png, info);
    const png_uint_32 imageWidth = png_get_image_width(png, info);
    const png_uint_32 imageHeight = png_get_image_height(png, info);
    if (!SizeAllowed(imageWidth, imageHeight))
        png_error(png, "too large");
    *width = int(imageWidth);
    *height = int(imageHeight);
    if (decode) {
        const int colorType = png_get_color_type(png, info);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_16(png);
        if (!(colorType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != size_t(imageWidth) * 4)
            png_error(png, "unexpected row layout");
        for (int pass = 0; pass < passes; pass++)
            for (png_uint_32 row = 0; row < imageHeight; row++)
                png_read_row(png, rowTarget(int(row)), nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Reads the header of a file of a known format; decodes it when decode is set.
template <typename RowTarget>
bool ReadImage(uint32_t code, const unsigned char* data, size_t size, bool decode, RowTarget rowTarget, int* width,
               int* height)
{
    if (code == kCodeJPEG)
        return JpegRead(data, size, decode, rowTarget, width, height);
    return PngRead(data, size, decode, rowTarget, width, height);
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
};

ImageDecoder* ImageDecoder::Open(const unsigned char* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    // The format is the file's signature, and only these two are known:
    // any other file, whatever its name, is refused before it is decoded.
    const uint32_t code = IsJPEG(data, size) ? kCodeJPEG : IsPNG(data, size) ? kCodePNG : 0;
    if (!code)
        return nullptr;
    std::unique_ptr<Impl> impl(new Impl);
    impl->data = data;
    impl->size = size;
    impl->code = code;
    if (!ReadImage(
            code, data, size, false, [](int) { return static_cast<unsigned char*>(nullptr); }, &impl->width,
            &impl->height))
        return nullptr;
    ImageDecoder* decoder = new ImageDecoder;
    decoder->m_pimpl = impl.release();
    return decoder;
}

ImageDecoder::~ImageDecoder() { delete m_pimpl; }

int ImageDecoder::Width() const { return m_pimpl->width; }
int ImageDecoder::Height() const { return m_pimpl->height; }
uint32_t ImageDecoder::FormatCode() const { return m_pimpl->code; }

bool ImageDecoder::Draw(unsigned char* bgra, int width, int height, bool scaleToFill)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    const Impl& image = *m_pimpl;
    int decodedWidth = 0;
    int decodedHeight = 0;
    // The common case, an image already of the buffer's size, decodes
    // straight into the buffer in mirrored row order.
    if (scaleToFill && image.width == width && image.height == height) {
        const size_t rowBytes = size_t(width) * 4;
        return ReadImage(
            image.code, image.data, image.size, true,
            [&](int row) { return bgra + size_t(height - 1 - row) * rowBytes; }, &decodedWidth, &decodedHeight);
    }
    const size_t rowBytes = size_t(image.width) * 4;
    std::unique_ptr<unsigned char[]> decoded(new (std::nothrow) unsigned char[rowBytes * image.height]);
    if (!decoded)
        return false;
    unsigned char* base = decoded.get();
    if (!ReadImage(
            image.code, image.data, image.size, true, [&](int row) { return base + size_t(row) * rowBytes; },
            &decodedWidth, &decodedHeight))
        return false;
    Place(Pixels{image.width, image.height, rowBytes, base}, bgra, width, height, scaleToFill);
    return true;
}
