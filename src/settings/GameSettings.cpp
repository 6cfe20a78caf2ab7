// SPDX-License-Identifier: MIT
#include "settings/GameSettings.h"

#include "platform/Log.h"
#include "platform/UserDirs.h"
#include "settings/SettingsTable.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Json = nlohmann::json;

namespace {

const char kFileName[] = "settings.json";

// Another copy of the game may write the same file; its changes are picked up
// before every write and, at most this often, before a read, so that neither
// copy drops the other's best times.
constexpr std::chrono::milliseconds kDiskCheckInterval(250);

// What identifies one version of the file on disk.
struct FileStamp {
    bool fExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp& other) const
    {
        return fExists == other.fExists && device == other.device && inode == other.inode && size == other.size &&
               mtimeNs == other.mtimeNs;
    }
};

FileStamp StampOf(const std::string& path)
{
    FileStamp stamp;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.fExists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.mtimeNs = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

struct Store {
    bool fLoaded = false;
    // False when the player's file exists but could not be read or moved
    // aside: writing would replace it with only this run's values.
    bool fDiskWritable = true;
    std::string folderOverride;
    std::string folder;
    std::string path;
    Json values = Json::object();   // the player's values, as in the file
    Json defaults = Json::object(); // registered for this run only
    Json unsaved = Json::object();  // values whose write failed, kept for this run
    FileStamp stamp;                // the file as last read or written
    std::chrono::steady_clock::time_point lastDiskCheck;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// Reads the whole file; false with errno set on a read error.
bool ReadWholeFile(const std::string& path, std::string* text)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text->append(chunk, got);
    bool failed = std::ferror(file) != 0;
    int savedErrno = errno;
    std::fclose(file);
    errno = savedErrno;
    return !failed;
}

void MoveCorruptFileAside(Store& store)
{
    std::string aside = store.path + ".corrupt";
    if (std::rename(store.path.c_str(), aside.c_str()) != 0) {
        store.fDiskWritable = false;
        LogLine("Settings: %s is not valid settings and could not be moved aside (%s); using defaults, "
                "changes are kept for this run only",
                store.path.c_str(), std::strerror(errno));
        return;
    }
    LogLine("Settings: %s is not valid settings; moved it to %s and using defaults", store.path.c_str(), aside.c_str());
}

// Reads the player's file into the store; a missing file is an empty one.
void ReadFromDisk(Store& store)
{
    store.stamp = StampOf(store.path);
    store.lastDiskCheck = std::chrono::steady_clock::now();
    std::string text;
    if (!ReadWholeFile(store.path, &text)) {
        if (errno != ENOENT && errno != ENOTDIR) {
            store.fDiskWritable = false;
            LogLine("Settings: cannot read %s (%s); changes are kept for this run only", store.path.c_str(),
                    std::strerror(errno));
        }
        return;
    }
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        MoveCorruptFileAside(store);
        return;
    }
    store.values = std::move(parsed);
    for (auto& entry : store.unsaved.items())
        store.values[entry.key()] = entry.value();
}

// Adopts the file when someone else has replaced it since we last saw it.
void RefreshFromDisk(Store& store, bool fForce)
{
    if (!store.fDiskWritable)
        return;
    auto now = std::chrono::steady_clock::now();
    if (!fForce && now - store.lastDiskCheck < kDiskCheckInterval)
        return;
    store.lastDiskCheck = now;
    FileStamp current = StampOf(store.path);
    // A file deleted while we run keeps this run's values.
    if (!current.fExists || current == store.stamp)
        return;
    ReadFromDisk(store);
}

Store& Loaded()
{
    Store& store = TheStore();
    if (store.fLoaded) {
        RefreshFromDisk(store, false);
        return store;
    }
    store.fLoaded = true;
    store.fDiskWritable = true;
    store.values = Json::object();
    store.unsaved = Json::object();
    store.folder = store.folderOverride.empty() ? ConfigDir() : store.folderOverride;
    store.path = store.folder + "/" + kFileName;
    ReadFromDisk(store);
    return store;
}

// Creates the folder and its missing parents.
bool MakeFolders(const std::string& folder)
{
    for (size_t slash = 1; slash <= folder.size(); ++slash) {
        if (slash != folder.size() && folder[slash] != '/')
            continue;
        std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += wrote;
        left -= size_t(wrote);
    }
    return true;
}

// Replaces the file in one step so that a crash or a full disk never leaves
// a half-written file; false with errno set, and no temporary file left.
bool ReplaceFile(const std::string& folder, const std::string& path, const std::string& text)
{
    if (!MakeFolders(folder))
        return false;
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return false;
    }
    // The rename itself is only durable once the folder is synced.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// True when the store is on disk.
bool Save(Store& store)
{
    if (!store.fDiskWritable)
        return false;
    std::string text = store.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!ReplaceFile(store.folder, store.path, text)) {
        LogLine("Settings: could not save %s (%s); the change is kept for this run only", store.path.c_str(),
                std::strerror(errno));
        return false;
    }
    store.stamp = StampOf(store.path);
    return true;
}

void Put(const char* key, Json value)
{
    if (!key)
        return;
    Store& store = Loaded();
    RefreshFromDisk(store, true);
    store.values[key] = value;
    store.unsaved[key] = std::move(value);
    if (Save(store))
        store.unsaved = Json::object();
}

// The player's value when the reader can take it, else the default, else none.
template <typename Accepts> const Json* Lookup(const char* key, Accepts accepts)
{
    if (!key)
        return nullptr;
    Store& store = Loaded();
    for (const Json* layer : {&store.values, &store.defaults}) {
        auto found = layer->find(key);
        if (found != layer->end() && accepts(*found))
            return &*found;
    }
    return nullptr;
}

bool IsNumber(const Json& value) { return value.is_number(); }
bool IsText(const Json& value) { return value.is_string(); }
bool IsArray(const Json& value) { return value.is_array(); }

int ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

int NumberAsInt(const Json& value)
{
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        return number > uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(number);
    }
    if (value.is_number_integer()) {
        int64_t number = value.get<int64_t>();
        if (number < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        if (number > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        return int(number);
    }
    return ClampToInt(value.get<double>());
}

float NumberAsFloat(const Json& value)
{
    double number = value.get<double>();
    if (number > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (number < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return float(number);
}

// The shortest decimal that reads back as the same float, so that the file
// says 0.1 rather than 0.10000000149011612.
double FloatForFile(float value)
{
    if (!std::isfinite(value))
        return double(value);
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = double(value);
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

std::string EncodeUtf8(unsigned short code)
{
    std::string text;
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | (code >> 6));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xE0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
    return text;
}

// The first 16-bit character of UTF-8 text (the high surrogate for a
// character beyond the 16-bit range); a stray byte reads as itself.
unsigned short FirstUtf16Unit(const std::string& text)
{
    if (text.empty())
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char lead = bytes[0];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead < 0x80 || lead >= 0xF8 || int(text.size()) <= extra)
        return lead;
    uint32_t code = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return lead;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (code > 0xFFFF)
        return (unsigned short)(0xD800 + ((code - 0x10000) >> 10));
    return (unsigned short)code;
}

} // namespace

void GameSettings::Initialize()
{
    Json defaults = Json::object();
    for (int i = 0; i < kSettingDefaultCount; ++i) {
        const SettingDefault& entry = kSettingDefaults[i];
        switch (entry.kind) {
        case kSettingInt:
            defaults[entry.szKey] = entry.iValue;
            break;
        case kSettingFloat:
            defaults[entry.szKey] = FloatForFile(entry.flValue);
            break;
        case kSettingString:
            defaults[entry.szKey] = entry.szValue;
            break;
        case kSettingChar:
            defaults[entry.szKey] = EncodeUtf8((unsigned short)entry.iValue);
            break;
        case kSettingIntArray:
            defaults[entry.szKey] = Json::array();
            break;
        }
    }
    TheStore().defaults = std::move(defaults);
}

int GameSettings::GetIntParam(const char* key)
{
    const Json* value = Lookup(key, IsNumber);
    return value ? NumberAsInt(*value) : 0;
}

void GameSettings::SetIntParam(const char* key, int value) { Put(key, value); }

float GameSettings::GetFloatParam(const char* key)
{
    const Json* value = Lookup(key, IsNumber);
    return value ? NumberAsFloat(*value) : 0.0f;
}

void GameSettings::SetFloatParam(const char* key, float value) { Put(key, FloatForFile(value)); }

void GameSettings::GetStringParam(const char* key, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return;
    const Json* value = Lookup(key, IsText);
    const std::string* text = value ? value->get_ptr<const std::string*>() : nullptr;
    size_t length = text ? text->size() : 0;
    if (length > size_t(bufferSize - 1)) {
        length = size_t(bufferSize - 1);
        // Back up to a character boundary so the cut text stays valid UTF-8.
        while (length > 0 && ((unsigned char)(*text)[length] & 0xC0) == 0x80)
            --length;
    }
    if (length > 0)
        std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
}

void GameSettings::SetStringParam(const char* key, const char* value) { Put(key, std::string(value ? value : "")); }

unsigned short GameSettings::GetUniCharParam(const char* key)
{
    const Json* value = Lookup(key, IsText);
    return value ? FirstUtf16Unit(value->get_ref<const std::string&>()) : 0;
}

void GameSettings::SetUniCharParam(const char* key, unsigned short value) { Put(key, EncodeUtf8(value)); }

void GameSettings::GetIntArrayParam(const char* key, int* values, int count)
{
    if (!values || count <= 0)
        return;
    const Json* stored = Lookup(key, IsArray);
    for (int i = 0; i < count; ++i) {
        bool present = stored && size_t(i) < stored->size() && (*stored)[size_t(i)].is_number();
        values[i] = present ? NumberAsInt((*stored)[size_t(i)]) : 0;
    }
}

void GameSettings::SetIntArrayParam(const char* key, const int* values, int count)
{
    Json array = Json::array();
    for (int i = 0; values && i < count; ++i)
        array.push_back(values[i]);
    Put(key, std::move(array));
}

void GameSettings::SetStoreFolder(const char* folder)
{
    Store& store = TheStore();
    store.folderOverride = folder ? folder : "";
    store.fLoaded = false;
}

void GameSettings::ReloadFromDisk() { TheStore().fLoaded = false; }

void GameSettings::ForgetDefaults() { TheStore().defaults = Json::object(); }

const char* GameSettings::StorePath() { return Loaded().path.c_str(); }
