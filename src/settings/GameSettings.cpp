// SPDX-License-Identifier: MIT
#include "settings/GameSettings.h"

#include "sys/Log.h"
#include "sys/UserDirs.h"
#include "sys/Utf8.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"
#include "settings/SettingsText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Json = nlohmann::json;

namespace {

const char kFileName[] = "settings.json";

// Another copy of the game may write the same file; its changes are picked up
// before every write and, at most this often, before a read, so that neither
// copy drops the other's best times.
constexpr std::chrono::milliseconds kDiskCheckInterval(250);
// While another copy holds the lock, changes wait in memory and are tried
// again this often (without waiting) as the game reads its settings.
constexpr std::chrono::milliseconds kPendingRetryInterval(5000);

// One change of this run, applied to the values as read from the file, so
// it can be applied again to a newer file when its write has to wait.
using Change = std::function<void(Json& values)>;
struct PendingChange {
    std::string setKey; // for a plain write of one key: a later write of it replaces this one
    Change change;
};

struct Store {
    bool fLoaded = false;
    // False when the player's file exists but could not be read or moved
    // aside: writing would replace it with only this run's values.
    bool fDiskWritable = true;
    // Only reads: nothing is locked, moved aside or written (--verify).
    bool fReadOnly = false;
    // The last write found the lock held by another copy.
    bool fWaitingForLock = false;
    // Why the last write itself failed (say, a full disk), or "".
    std::string lastWriteError;
    std::string folderOverride;
    std::string folder;
    std::string path;
    Json values = Json::object();       // the player's values, as in the file
    std::vector<PendingChange> pending; // changes not yet on disk, oldest first
    FileStamp stamp;                    // the file as last read or written
    std::chrono::steady_clock::time_point lastDiskCheck;
    std::chrono::steady_clock::time_point lastPendingTry;
    // Out-of-range values already logged this run, so each is reported once
    // however often it is read or the file is re-read.
    std::map<std::string, double> loggedOutOfRange;
};

Store& TheStore()
{
    static Store s_store;
    return s_store;
}

// The file the settings are read from and written to: settings.json, or the
// regular file of this user that a link there leads to (dotfile managers
// keep it so), which is then replaced beside itself and the link stays.
std::string FileOf(const Store& store)
{
    const std::string target = RegularFileBehindLink(store.path, true);
    return target.empty() ? store.path : target;
}

void MoveRefusedFileAside(Store& store, const char* why)
{
    if (store.fReadOnly) {
        LogLine("Settings: %s is %s; using defaults and leaving it as it is", store.path.c_str(), why);
        return;
    }
    if (!MoveToSalvage(store.path)) {
        store.fDiskWritable = false;
        LogLine("Settings: %s is %s and could not be moved aside (%s); using defaults, "
                "changes are kept for this run only",
                store.path.c_str(), why, std::strerror(errno));
        return;
    }
    store.stamp = FileStamp();
    LogLine("Settings: %s is %s; moved it to %s and using defaults", store.path.c_str(), why,
            SalvageCopyName(store.path, 0).c_str());
}

// Reads the player's file into the store, with this run's unsaved changes
// on top; a missing file leaves the values as they are. A file that is
// refused is looked at again under the lock before it is moved aside, so a
// copy that has just replaced it keeps its new file.
void ReadFromDisk(Store& store, bool fLockHeld)
{
    store.lastDiskCheck = std::chrono::steady_clock::now();
    std::string text;
    std::string why;
    FileReadStatus status = ReadCappedFile(FileOf(store), kSettingsTextMaxBytes, &text, &why, &store.stamp);
    if (status == kFileMissing)
        return;
    if (status == kFileTooLarge) {
        status = kFileRefused;
        why = SettingsTextVerdictWords(kSettingsTextTooLarge);
    }
    if (status == kFileUnreadable) {
        store.fDiskWritable = false;
        LogLine("Settings: cannot read %s (%s); changes are kept for this run only", store.path.c_str(),
                std::strerror(errno));
        return;
    }
    Json parsed;
    if (status == kFileRead) {
        SettingsTextVerdict verdict = ParseSettingsText(text.data(), text.size(), &parsed);
        if (verdict != kSettingsTextOk) {
            status = kFileRefused;
            why = SettingsTextVerdictWords(verdict);
        }
    }
    if (status == kFileRefused) {
        if (!fLockHeld && !store.fReadOnly) {
            FileLock lock(store.path);
            // Another copy is busy with the file: it stays until we can look
            // at it under the lock, and the values stay as they are.
            if (lock.TimedOut())
                return;
            ReadFromDisk(store, true);
            return;
        }
        MoveRefusedFileAside(store, why.c_str());
        return;
    }
    store.values = std::move(parsed);
    for (const PendingChange& pending : store.pending)
        pending.change(store.values);
}

// Adopts the file when someone else has replaced it since we last saw it.
void RefreshFromDisk(Store& store)
{
    if (!store.fDiskWritable)
        return;
    auto now = std::chrono::steady_clock::now();
    if (now - store.lastDiskCheck < kDiskCheckInterval)
        return;
    store.lastDiskCheck = now;
    FileStamp current = StampOf(FileOf(store));
    // A file deleted while we run keeps this run's values.
    if (!current.fExists || current == store.stamp)
        return;
    ReadFromDisk(store, false);
}

void WritePending(Store& store, LockWait wait = LockWait::kUsual);

Store& Loaded()
{
    Store& store = TheStore();
    if (store.fLoaded) {
        RefreshFromDisk(store);
        if (store.fWaitingForLock && std::chrono::steady_clock::now() - store.lastPendingTry >= kPendingRetryInterval)
            WritePending(store);
        return store;
    }
    store.fLoaded = true;
    store.fDiskWritable = true;
    store.fWaitingForLock = false;
    store.lastWriteError.clear();
    store.values = Json::object();
    store.pending.clear();
    store.stamp = FileStamp();
    store.loggedOutOfRange.clear();
    store.folder = store.folderOverride.empty() ? ConfigDir() : store.folderOverride;
    store.path = store.folder + "/" + kFileName;
    if (!store.fReadOnly)
        RemoveStaleTempFiles(store.folder, kFileName);
    ReadFromDisk(store, false);
    return store;
}

// True when the store is on disk. The caller holds the lock.
bool Save(Store& store)
{
    if (!store.fDiskWritable)
        return false;
    std::string text = FormatSettingsText(store.values);
    // Never write a file that the next start would refuse as too large.
    if (text.size() > kSettingsTextMaxBytes) {
        LogLine("Settings: %s would grow past %zu bytes; the change is kept for this run only", store.path.c_str(),
                kSettingsTextMaxBytes);
        store.lastWriteError = "it would grow past " + std::to_string(kSettingsTextMaxBytes) + " bytes";
        return false;
    }
    const std::string file = FileOf(store);
    if (!WriteFileAtomically(FolderOfPath(file), file, text)) {
        store.lastWriteError = std::strerror(errno);
        LogLine("Settings: could not save %s (%s); the change is kept for this run only", store.path.c_str(),
                store.lastWriteError.c_str());
        return false;
    }
    store.lastWriteError.clear();
    store.stamp = StampOf(file);
    return true;
}

// One read-modify-write under the lock: the file as it is now, the pending
// changes on top, written back before another copy may read it. When the
// lock stays held by another copy, the changes wait for the next chance.
void WritePending(Store& store, LockWait wait)
{
    if (store.pending.empty() || !store.fDiskWritable || store.fReadOnly)
        return;
    store.lastPendingTry = std::chrono::steady_clock::now();
    MakeFolders(store.folder); // for the lock file; a failure is reported by the write
    FileLock lock(store.path, wait);
    if (lock.TimedOut()) {
        if (!store.fWaitingForLock)
            LogLine("Settings: another copy of the game holds %s.lock; changes are kept and written later",
                    store.path.c_str());
        store.fWaitingForLock = true;
        return;
    }
    ReadFromDisk(store, true);
    if (Save(store)) {
        store.pending.clear();
        if (store.fWaitingForLock)
            LogLine("Settings: the changes kept while %s was locked are written", store.path.c_str());
    }
    store.fWaitingForLock = false;
}

// Applies the change now and has it written.
void Apply(Store& store, Change change, const std::string& setKey = std::string())
{
    change(store.values);
    // While writes wait, a key written again keeps only its newest value.
    if (!setKey.empty())
        store.pending.erase(
            std::remove_if(store.pending.begin(), store.pending.end(),
                           [&setKey](const PendingChange& pending) { return pending.setKey == setKey; }),
            store.pending.end());
    store.pending.push_back(PendingChange{setKey, std::move(change)});
    WritePending(store);
}

void Put(const char* key, Json value)
{
    if (!key)
        return;
    Apply(
        Loaded(), [key = std::string(key), value = std::move(value)](Json& values) { values[key] = value; }, key);
}

double FloatForFile(float value);
std::string EncodeUtf8(unsigned short code);

// The defaults of every key in SettingsList.h, as the file would hold them;
// they live only in memory and are never written.
const Json& TableDefaults()
{
    static const Json s_defaults = [] {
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
        return defaults;
    }();
    return s_defaults;
}

// The player's value when the reader can take it, else the default, else none.
template <typename Accepts> const Json* Lookup(const char* key, Accepts accepts)
{
    if (!key)
        return nullptr;
    Store& store = Loaded();
    for (const Json* layer : {static_cast<const Json*>(&store.values), &TableDefaults()}) {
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

// The table's entry when the key is a number with a range.
const SettingDefault* RangedSetting(const char* key)
{
    const SettingDefault* entry = FindSettingDefault(key);
    return entry && (entry->kind == kSettingInt || entry->kind == kSettingFloat) ? entry : nullptr;
}

// A hand-edited or damaged value outside what the game can build with reads
// as the nearest bound (NaN, which has none, as the default); each such
// value is logged once.
double NumberInRange(const SettingDefault& entry, const Json& value)
{
    const double number = value.get<double>();
    double ranged = number;
    if (std::isnan(number))
        ranged = entry.kind == kSettingInt ? double(entry.iValue) : double(entry.flValue);
    else if (number < entry.minValue)
        ranged = entry.minValue;
    else if (number > entry.maxValue)
        ranged = entry.maxValue;
    if (ranged == number)
        return number;
    Store& store = TheStore();
    auto logged = store.loggedOutOfRange.find(entry.szKey);
    const bool fSameAsLogged = logged != store.loggedOutOfRange.end() &&
                               (logged->second == number || (std::isnan(logged->second) && std::isnan(number)));
    if (!fSameAsLogged) {
        store.loggedOutOfRange[entry.szKey] = number;
        LogLine("Settings: %s = %g is outside %g to %g; using %g", entry.szKey, number, entry.minValue, entry.maxValue,
                ranged);
    }
    return ranged;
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
    AppendUtf8(text, code);
    return text;
}

// The first 16-bit character of UTF-8 text (the high surrogate for a
// character beyond the 16-bit range); a stray byte reads as itself.
unsigned short FirstUtf16Unit(const std::string& text)
{
    if (text.empty())
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    unsigned code = 0;
    if (DecodeUtf8(bytes, &code) == 0)
        return bytes[0];
    unsigned short units[2];
    ToUtf16Units(code, units);
    return units[0];
}

} // namespace

void GameSettings::Initialize() { Loaded(); }

int GameSettings::GetIntParam(const char* key)
{
    const Json* value = Lookup(key, IsNumber);
    if (!value)
        return 0;
    const SettingDefault* entry = RangedSetting(key);
    return entry ? ClampToInt(NumberInRange(*entry, *value)) : NumberAsInt(*value);
}

void GameSettings::SetIntParam(const char* key, int value) { Put(key, value); }

namespace {

// Values that hold for one race or replay only, never written.
std::map<std::string, float>& RunOverrides()
{
    static std::map<std::string, float> s_overrides;
    return s_overrides;
}

} // namespace

void GameSettings::OverrideFloatForRun(const char* key, float value) { RunOverrides()[key] = value; }

void GameSettings::ClearRunOverrides() { RunOverrides().clear(); }

float GameSettings::GetFloatParam(const char* key)
{
    if (key && !RunOverrides().empty()) {
        auto found = RunOverrides().find(key);
        if (found != RunOverrides().end())
            return found->second;
    }
    const Json* value = Lookup(key, IsNumber);
    if (!value)
        return 0.0f;
    const SettingDefault* entry = RangedSetting(key);
    return entry ? float(NumberInRange(*entry, *value)) : NumberAsFloat(*value);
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

int GameSettings::ChangeIntArrayParam(const char* key, int count, const std::function<int(int* values)>& change)
{
    if (!key || count <= 0)
        return 0;
    // The result of the latest application: under the lock when it was had.
    // Shared, since a change that waits for the lock is applied again later.
    auto presult = std::make_shared<int>(0);
    Apply(Loaded(), [key = std::string(key), count, change, presult](Json& values) {
        std::vector<int> array(size_t(count), 0);
        const auto found = values.find(key);
        for (int i = 0; found != values.end() && found->is_array() && i < count; ++i)
            if (size_t(i) < found->size() && (*found)[size_t(i)].is_number())
                array[size_t(i)] = NumberAsInt((*found)[size_t(i)]);
        *presult = change(array.data());
        values[key] = Json(array);
    });
    return *presult;
}

void GameSettings::WritePendingChanges()
{
    Store& store = TheStore();
    if (!store.fLoaded || store.pending.empty())
        return;
    WritePending(store, LockWait::kFull);
    if (store.pending.empty())
        return;
    if (store.fWaitingForLock)
        LogLine("Settings: %s stayed locked by another copy of the game; this run's changes since then are not "
                "saved (%zu)",
                store.path.c_str(), store.pending.size());
    else
        LogLine("Settings: %s could not be written (%s); this run's changes since then are not saved (%zu)",
                store.path.c_str(),
                store.lastWriteError.empty() ? "it could not be read" : store.lastWriteError.c_str(),
                store.pending.size());
}

bool GameSettings::HasPendingChanges() { return !TheStore().pending.empty(); }

void GameSettings::SetReadOnly(bool fReadOnly)
{
    Store& store = TheStore();
    store.fReadOnly = fReadOnly;
    store.fLoaded = false;
}

// Declared for the tests in tests/support/SettingsStoreForTests.h: the game
// itself always uses ConfigDir().
namespace SettingsStoreForTests {

void UseFolder(const char* folder)
{
    Store& store = TheStore();
    store.folderOverride = folder ? folder : "";
    store.fLoaded = false;
}

void ReloadFromDisk() { TheStore().fLoaded = false; }

const char* FilePath() { return Loaded().path.c_str(); }

void CheckFileAtNextRead() { TheStore().lastDiskCheck = std::chrono::steady_clock::time_point(); }

} // namespace SettingsStoreForTests
