// SPDX-License-Identifier: MIT
// A race as a player's screen gets it: the par pilot's flight over a field
// of the default density, replayed at four times its pace (four recorded
// ticks a frame) through Universe::Render with the cockpit, at 1920 x 1080
// on two render threads, the render scale at AUTO fed each frame as the
// game's frame loop feeds it against a 60 Hz display.
//
// A frame is timed from the end of one buffer swap to the end of the next,
// each swap followed by glFinish, so that the picture has been handed to
// the X server (under Xvfb the swap is a copy into the server's image): the
// ticks, the drawing and the swap, as close as a client gets to what the
// server receives. Goals: at most 5 % of the frames over 16.7 ms. Also the
// resident memory: after the first frame, the most after any frame of the
// race and at the end (goal: within 150 MiB), and the kernel's high-water
// mark for the whole process, the par pilot's flight before the race
// included.
//
//   bench_real_race [SEED]   (default 1; run under Xvfb or with
//   SDL_VIDEODRIVER=offscreen; BENCH_REAL_RACE_SIZE=WxH, LP_NUM_THREADS,
//   BENCH_REAL_RACE_SCALE=0 AUTO, 1 100 %, 2 75 %, 3 50 %)
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Game.h"
#include "pilot/ParPilot.h"
#include "pilot/ReplayDriver.h"
#include "platform/Memory.h"
#include "race/FieldSettings.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"
#include "sys/Resources.h"
#include "world/Universe.h"

namespace {

using Clock = std::chrono::steady_clock;

const double kPeriodSeconds = 1.0 / 60.0;
const int kTicksPerFrame = 4;

// VmRSS or VmHWM of this process, in MiB.
double ResidentMiB(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0.0;
    char line[256];
    double kib = 0.0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kib = std::atof(line + length + 1);
    std::fclose(status);
    return kib / 1024.0;
}

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

double Percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<size_t>(share * samples.size()))];
}

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    KeepFreedMemoryBetweenFrames(); // as the game does at start
    const uint32_t seed = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1u;
    int width = 1920, height = 1080;
    if (const char* size = std::getenv("BENCH_REAL_RACE_SIZE"))
        if (std::sscanf(size, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 ||
            height > 8192) {
            std::fprintf(stderr, "BENCH_REAL_RACE_SIZE wants WxH, such as 1920x1080\n");
            return 1;
        }
    if (!std::getenv("VORTLANE_DATA_DIR"))
        SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
    PrivateSettingsStore store;
    GameSettings::Initialize();
    const int scaleChoice = std::getenv("BENCH_REAL_RACE_SCALE") ? std::atoi(std::getenv("BENCH_REAL_RACE_SCALE")) : 0;
    GameSettings::SetIntParam(SettingKey::kRenderScale, scaleChoice);
    UseFieldSettingsForRun(StandardFieldSettings(FieldDensity::kNormal));

    ParFlight flight;
    {
        Universe universe(seed);
        ParPilot pilot(&universe, seed);
        pilot.Fly(&flight);
    }
    if (!flight.fFinished) {
        std::fprintf(stderr, "the par pilot did not finish field %u\n", seed);
        return 1;
    }
    // As the game does when a world is replaced: the pilot's planning is
    // not the race's.
    ReturnFreedMemoryToSystem();

    OffscreenGL gl(width, height);
    if (!gl.IsValid()) {
        std::fprintf(stderr, "no GL context\n");
        return 1;
    }
    GameSetFixedGLState();
    Universe universe(seed);
    ReplayDriver driver(&flight.replay, &universe);
    std::vector<double> frameMs, scales;
    double firstFrameMiB = 0.0, peakMiB = 0.0;
    Clock::time_point last = Clock::now();
    for (bool fMore = true; fMore;) {
        for (int i = 0; i < kTicksPerFrame && fMore; ++i)
            fMore = driver.Step();
        const Clock::time_point drawStart = Clock::now();
        universe.Render(width, height);
        gl.Swap();
        glFinish();
        const Clock::time_point shown = Clock::now();
        universe.FrameDrawn(Seconds(shown), std::chrono::duration<double>(shown - drawStart).count(), kPeriodSeconds);
        if (firstFrameMiB == 0.0)
            firstFrameMiB = ResidentMiB("VmRSS");
        else
            frameMs.push_back(std::chrono::duration<double, std::milli>(shown - last).count());
        scales.push_back(universe.GetRenderScale().GetScale());
        peakMiB = std::max(peakMiB, ResidentMiB("VmRSS"));
        last = shown;
    }
    ClearFieldSettingsForRun();

    const size_t cLate = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > 16.7; });
    static const char* const kScaleNames[] = {"AUTO", "100 %", "75 %", "50 %"};
    std::printf("Real race at %dx%d, LP_NUM_THREADS=%s, field %u (par %.2f s) at x%d, render scale %s: %zu frames\n",
                width, height, std::getenv("LP_NUM_THREADS"), seed, flight.ms / 1000.0, kTicksPerFrame,
                kScaleNames[GameSettings::GetIntParam(SettingKey::kRenderScale)], frameMs.size() + 1);
    std::printf("  frame ms, swap to swap: p50 %.2f, p90 %.2f, p99 %.2f; over 16.7 ms: %.1f %% (goal <= 5 %%); "
                "median scale %.0f %%\n",
                Percentile(frameMs, 0.5), Percentile(frameMs, 0.9), Percentile(frameMs, 0.99),
                frameMs.empty() ? 0.0 : 100.0 * double(cLate) / double(frameMs.size()),
                100.0 * Percentile(scales, 0.5));
    std::printf("  resident memory: %.1f MiB after the first frame, at most %.1f MiB through the race (goal <= 150), "
                "%.1f MiB at the end; the process's peak %.1f MiB\n",
                firstFrameMiB, peakMiB, ResidentMiB("VmRSS"), ResidentMiB("VmHWM"));
    return 0;
}
