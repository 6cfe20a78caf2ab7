// SPDX-License-Identifier: MIT
// Writes every image, sound effect, music track and icon of the game into a
// data folder. The same source always gives the same files.

#include "Assets.h"
#include "Loudness.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Held while printing, because the track threads and the main thread report at the same time. A
// line built from several printf calls must come out under a single hold or the pieces of two
// assets would mix.
std::mutex g_printLock;
// Written only while the arguments are parsed, before a thread exists, so the workers read it
// without a lock.
bool g_verbose = false;

// Skips the measuring altogether unless verbose. The peak and rms pass runs before the lock is
// taken, so threads can do it in parallel.
void Report(const std::string& name, const Sound& sound)
{
    if (!g_verbose)
        return;
    const SignalStats stats = MeasureSignal(sound.samples);
    std::lock_guard<std::mutex> lock(g_printLock);
    std::printf("%-26s %7.3f s  peak %6.2f dBFS  rms %6.2f dBFS", name.c_str(),
                static_cast<double>(sound.Frames()) / kSampleRate, GainToDb(stats.peak), GainToDb(stats.rms));
    // Integrated loudness is printed only for sounds longer than one second; at exactly
    // kSampleRate frames it is left out.
    if (sound.Frames() > kSampleRate)
        std::printf("  %6.2f LUFS", IntegratedLoudness(sound.samples, sound.channels, kSampleRate));
    std::printf("\n");
}

void Report(const std::string& name, const Image& image)
{
    if (!g_verbose)
        return;
    std::lock_guard<std::mutex> lock(g_printLock);
    std::printf("%-26s %d x %d\n", name.c_str(), image.width, image.height);
}

// Where the file goes below the data folder.
std::string RelativePath(const AssetFile& file) { return std::string(file.szFolder) + "/" + file.szName; }

// The result is false every time, so a caller can report the error and clear its success flag in
// one assignment.
bool Fail(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_printLock);
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
}

// The sizes desktops look for in the hicolor icon theme.
const int kaThemeIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

// Size 48 gives "48x48/apps". Both the creation of the folders and the writing of the icons use
// this, so the two cannot drift apart.
std::string ThemeIconFolder(int size) { return std::to_string(size) + "x" + std::to_string(size) + "/apps"; }

} // namespace

int main(int argc, char** argv)
{
    std::string outDir;
    std::string themeDir, iconName;
    int folders = 0;
    // The option --icon-theme takes the next two arguments. With "Data --icon-theme Dir", argc is
    // 4 and i is 2, so the bound fails, all three words count as folders and the usage text
    // follows.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            g_verbose = true;
        } else if (std::strcmp(argv[i], "--icon-theme") == 0 && i + 2 < argc) {
            themeDir = argv[++i];
            iconName = argv[++i];
        } else {
            outDir = argv[i];
            ++folders;
        }
    }
    if (folders != 1 || outDir.empty()) {
        std::fprintf(stderr, "usage: assetgen [--verbose] [--icon-theme THEME_DIR ICON_NAME] DATA_DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    namespace fs = std::filesystem;
    std::vector<fs::path> dirs;
    for (const char* folder : {"Images", "Sounds", "Music", "Icons"})
        dirs.push_back(fs::path(outDir) / folder);
    if (!themeDir.empty())
        for (int size : kaThemeIconSizes)
            dirs.push_back(fs::path(themeDir) / ThemeIconFolder(size));
    // Done before the workers start, so that returning early here leaves no unjoined thread, which
    // would end the process through std::terminate.
    for (const fs::path& folder : dirs) {
        std::error_code error;
        // A folder that already exists is no error, so the tool can be run again over its own
        // output.
        fs::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
    }

    // The tracks take the longest: each gets its own thread, and the images
    // and effects are made on this one meanwhile.
    bool trackOk[Asset::kMusicTrackCount] = {true, true, true, true};
    std::vector<std::thread> workers;
    // The index is captured by value since the loop goes on changing it. The path and the flags
    // are captured by reference and must outlive the joins below. Each worker writes only its own
    // flag, so these need no lock.
    for (int t = 0; t < Asset::kMusicTrackCount; ++t)
        workers.emplace_back([t, &outDir, &trackOk] {
            const Sound sound = RenderTrack(t);
            Report(RelativePath(kMusicTracks[t].file), sound);
            const std::string path = outDir + "/" + RelativePath(kMusicTracks[t].file);
            if (!WriteMp3(path, sound, kMusicTracks[t].title))
                trackOk[t] = Fail(path);
        });

    // Touched by the main thread alone; workers use trackOk instead. A failed write clears it but
    // the remaining assets are still made.
    bool ok = true;
    auto image = [&](const AssetFile& file, const Image& img, bool png) {
        Report(RelativePath(file), img);
        const std::string path = outDir + "/" + RelativePath(file);
        if (!(png ? WritePng(path, img) : WriteJpeg(path, img, 92)))
            ok = Fail(path);
    };
    image(Asset::kRoidImage, MakeRoidTexture(), false);
    image(Asset::kStarfieldImage, MakeStarfield(), false);
    image(Asset::kIconLarge, MakeIcon(256), true);
    image(Asset::kIconSmall, MakeIcon(48), true);
    for (int size : kaThemeIconSizes) {
        if (themeDir.empty())
            break;
        // The same drawing at every size, sampled finer where pixels are few.
        const Image icon = MakeIcon(size);
        const std::string path = themeDir + "/" + ThemeIconFolder(size) + "/" + iconName + ".png";
        Report(path, icon);
        if (!WritePng(path, icon))
            ok = Fail(path);
    }
    for (const NamedSound& effect : MakeEffects()) {
        Report(RelativePath(effect.file), effect.sound);
        const std::string path = outDir + "/" + RelativePath(effect.file);
        if (!WriteAiff(path, effect.sound))
            ok = Fail(path);
    }
    // The joins must come before trackOk is read: only then are all the workers' writes finished
    // and visible here.
    for (std::thread& worker : workers)
        worker.join();
    // A fifth track without a fifth initialiser above would start out false and make the run fail
    // even when its file was written.
    for (bool trackWritten : trackOk)
        ok = ok && trackWritten;
    if (g_verbose) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("generated in %.1f s\n", seconds);
    }
    // Exit code 1 means a folder or file could not be written, 2 a wrong command line.
    return ok ? 0 : 1;
}
