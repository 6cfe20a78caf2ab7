// SPDX-License-Identifier: MIT
#include "gfx/ImageFile.h"

#include "math/util.h"
#include "sys/DataFile.h"
#include "platform/ImageDecoder.h"
#include "sys/Log.h"
#include "sys/Resources.h"

// Turns a named image file into 32-bit pixels in a power-of-two buffer. Finding a name resets the
// object, reads the file's bytes and opens a short-lived decoder for size and format;
// CreateImageWithBitdepth then sizes the buffer, opens a second decoder on the same bytes and
// draws. The bytes are dropped after the decode, while the pixels stay until Reset, a buffer of
// another size or destruction.
unsigned Power2Ceiling(unsigned n)
{
    if (n < 2)
        return 1;
    const unsigned largest = 1u << 31;
    // Without this exit the shift below would run past the top bit to 0 and the loop would never
    // end.
    if (n > largest)
        return largest; // no larger power fits; callers clamp far below this
    unsigned power = 1;
    // 300 gives 512, while 512 stays 512.
    while (power < n)
        power <<= 1;
    return power;
}

float clamp(float x, float lo, float hi) { return FltClamp(x, lo, hi); }

ImageFile::~ImageFile() { Reset(); }

ImageFile* ImageFile::imageWithName(const char* name)
{
    auto image = std::make_unique<ImageFile>();
    if (!image->SetImageWithName(name))
        return nullptr;
    // Ownership passes to the caller, who must delete the image.
    return image.release();
}

bool ImageFile::SetImageWithName(const char* name)
{
    if (!name)
        return false;
    std::string path = FindResource(name, "Images");
    if (path.empty())
        return false;
    return SetImageFromFile(path);
}

bool ImageFile::SetImageFromFile(const std::string& path)
{
    // Must come first: SetImageInfo reads the file only when image_data is empty, so leftover
    // bytes would describe the previous image.
    Reset();
    load_fs = path;
    return SetImageInfo();
}

bool ImageFile::SetImageInfo()
{
    // The decoder reads from memory, so describing the image needs its bytes;
    // they are kept for the decode that follows.
    if (image_data.empty() && !LoadImageData())
        return false;
    const std::unique_ptr<ImageDecoder> describer(ImageDecoder::Open(image_data.data(), image_data.size()));
    if (!describer)
        return false;
    image_size = FloatSize{float(describer->Width()), float(describer->Height())};
    image_type = describer->FormatCode();
    return true;
}

bool ImageFile::LoadImageData()
{
    // Capped before reading: a huge (or sparse) file under an image's name
    // is refused unread, like an unreadable one.
    std::vector<unsigned char> bytes;
    if (!ReadDataFile(load_fs, kMaxImageFileBytes, &bytes, nullptr))
        return false;
    // Swapped in only after a full read, so a failed one leaves image_data as it was.
    image_data.swap(bytes);
    image_data_size = unsigned(image_data.size());
    return true;
}

bool ImageFile::CreateImportRefFromData(const std::vector<unsigned char>& data)
{
    import_ref.reset(ImageDecoder::Open(data.data(), data.size()));
    if (!import_ref) {
        LogLine("err: open error for data handle of type %c%c%c%c", char(image_type >> 24), char(image_type >> 16),
                char(image_type >> 8), char(image_type));
        return false;
    }
    return true;
}

bool ImageFile::SetImportTargetWithScale(bool scale)
{
    if (!import_ref || !buffer_ptr)
        return false;
    m_fScaleToBuffer = scale;
    return true;
}

bool ImageFile::CreateImageWithBitdepth(unsigned char depth)
{
    if (depth != 32)
        return false; // the decoder writes 32-bit pixels only
    // Converting a negative float to unsigned is undefined, so such a side becomes 0, which
    // Power2Ceiling turns into 1.
    const float width = image_size.width < 0 ? 0.0f : image_size.width;
    const float height = image_size.height < 0 ? 0.0f : image_size.height;
    // An image of 300 x 1500 gets a buffer of 512 x 1024: 1500 rounds up to 2048 and is then
    // capped.
    const FloatSize size{clamp(float(Power2Ceiling(unsigned(width))), 0, float(MAX_BUFFER_WIDTH)),
                         clamp(float(Power2Ceiling(unsigned(height))), 0, float(MAX_BUFFER_HEIGHT))};
    // A buffer that already fits is reused and overwritten.
    if (!buffer_ptr || buffer_size != size || buffer_bitdepth != depth) {
        ReleaseImageBuffer();
        if (!CreateImageBuffer(size, depth))
            return false;
    }
    // An earlier decode has released the bytes, so decoding again reads load_fs anew.
    if (image_data.empty() && !LoadImageData())
        return false;
    if (!import_ref && !CreateImportRefFromData(image_data))
        return false;
    if (!SetImportTargetWithScale(true))
        return false;
    image_loaded = import_ref->Draw(buffer_ptr, int(size.width), int(size.height), m_fScaleToBuffer);
    // Runs after a failed draw as well; the outcome is kept in image_loaded.
    ReleaseImageData();
    return image_loaded;
}

void ImageFile::ReleaseImageData()
{
    // The decoder goes before the bytes it was opened on.
    import_ref.reset();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<unsigned char>().swap(image_data);
    image_data_size = 0;
}

void ImageFile::ReleaseImageBuffer()
{
    if (buffer_ptr) {
        FreeImageBuffer();
        image_loaded = false;
    }
}

void ImageFile::Reset()
{
    ReleaseImageData();
    ReleaseImageBuffer();
}
