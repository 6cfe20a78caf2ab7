// SPDX-License-Identifier: MIT
#include "sys/DataFile.h"

#include "sys/DurableFile.h"

namespace {

// The reason in the words the data loaders log.
void Explain(FileReadStatus status, size_t maxBytes, std::string* pwhy)
{
    // Replaces the reader's plain "too large"; other reasons stay. A cap of 32 << 20 bytes reads
    // as 32 MiB.
    if (pwhy && status == kFileTooLarge)
        *pwhy = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

} // namespace

// The caller closes the returned stream.
std::FILE* OpenDataFile(const std::string& path, size_t maxBytes, std::string* pwhy)
{
    FileReadStatus status;
    std::FILE* file = OpenCappedFile(path, maxBytes, &status, pwhy);
    Explain(status, maxBytes, pwhy);
    return file;
}

bool ReadDataFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>* pbytes, std::string* pwhy)
{
    std::string text;
    // Links are followed, as in OpenDataFile; no stamp is wanted.
    const FileReadStatus status = ReadCappedFile(path, maxBytes, &text, pwhy, nullptr, FileLinks::kFollow);
    Explain(status, maxBytes, pwhy);
    if (status != kFileRead)
        return false;
    // Reached only after a complete read, so a failure leaves *pbytes as it was.
    pbytes->assign(text.begin(), text.end());
    return true;
}
