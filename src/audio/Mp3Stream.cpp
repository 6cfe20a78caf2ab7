// SPDX-License-Identifier: MIT
#include "audio/Mp3Stream.h"

#include "audio/Mixer.h"
#include "sys/DataFile.h"

#include <mpg123.h>

namespace {

const int kBytesPerFrame = 2 * int(sizeof(int16_t));
// mpg123_read may hand back nothing without an error while it skips junk;
// this many such reads in a row end the stream rather than spin.
const int kMaxEmptyReads = 64;

} // namespace

Mp3Stream* Mp3Stream::Open(const std::string& path, size_t maxBytes, std::string* pwhy)
{
    static const bool s_fLibraryReady = mpg123_init() == MPG123_OK;
    if (!s_fLibraryReady) {
        *pwhy = "no MP3 decoder";
        return nullptr;
    }
    std::FILE* file = OpenDataFile(path, maxBytes, pwhy);
    if (!file)
        return nullptr;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        *pwhy = mpg123_plain_strerror(error);
        std::fclose(file);
        return nullptr;
    }
    Mp3Stream* pstream = new Mp3Stream;
    pstream->m_phandle = handle;
    pstream->m_pfile = file;
    // One output format whatever the file's: the mixer adds plain frames.
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0) != MPG123_OK ||
        mpg123_param(handle, MPG123_FORCE_RATE, kMixerRate, 0) != MPG123_OK ||
        mpg123_format_none(handle) != MPG123_OK ||
        mpg123_format(handle, kMixerRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_fd(handle, fileno(file)) != MPG123_OK) {
        *pwhy = mpg123_strerror(handle);
        delete pstream;
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
        *pwhy = mpg123_strerror(handle);
        delete pstream;
        return nullptr;
    }
    return pstream;
}

Mp3Stream::~Mp3Stream()
{
    if (m_phandle) {
        mpg123_close(m_phandle);
        mpg123_delete(m_phandle);
    }
    if (m_pfile)
        std::fclose(m_pfile);
}

bool Mp3Stream::Rewind()
{
    m_fDone = mpg123_seek(m_phandle, 0, SEEK_SET) < 0;
    return !m_fDone;
}

size_t Mp3Stream::ReadLooping(int16_t* pframes, size_t frames)
{
    size_t done = 0;
    int cEmptyReads = 0;
    while (done < frames && !m_fDone) {
        size_t cb = 0;
        const int result = mpg123_read(m_phandle, reinterpret_cast<unsigned char*>(pframes + done * 2),
                                       (frames - done) * kBytesPerFrame, &cb);
        done += cb / kBytesPerFrame;
        if (cb > 0) {
            m_fPassSounded = true;
            cEmptyReads = 0;
        }
        if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && (cb > 0 || ++cEmptyReads < kMaxEmptyReads)))
            continue; // the one format this stream allows is announced once
        // The end of a pass: the file's end, or bytes after its last frame
        // that do not decode (padding, a large tag, junk). A pass that
        // sounded goes round again; one that did not means there is nothing
        // left to play.
        if (!m_fPassSounded || !Rewind())
            m_fDone = true;
        m_fPassSounded = false;
        cEmptyReads = 0;
    }
    return done;
}
