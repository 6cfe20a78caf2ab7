// SPDX-License-Identifier: MIT
// The par pilot over the fields seeded 1 to 1000, at the default and at the
// half density, flown in parallel worker processes.
// Goals: it finishes every field; the median par is within 1.5 times the
// straight line through the eight gates at top speed; one field's par takes
// at most 2 s of wall time on one core (the median; the worst is shown).
//
//   bench_pilot [--seeds FIRST-LAST] [--density normal|half|both] [--jobs N] [--verbose]
#include "math/util.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"
#include "settings/GameSettings.h"
#include "support/TestFolders.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Seconds at top speed along the straight lines from the start through the gates.
double StraightLineSeconds(const Universe& universe)
{
    // The legs start at the camera's current position, so this holds for the start only while the
    // universe has not been flown yet.
    TQ3Vector3D from = universe.GetCamera()->m_pos;
    double length = 0.0;
    for (int i = 0; i < Universe::kWaypointCount; ++i) {
        const TQ3Vector3D& to = universe.GetWaypointPos(i);
        length += std::sqrt((double)DistSquared(from, to));
        from = to;
    }
    return length / (double)universe.GetCamera()->m_maxVelocity;
}

// Takes its values by copy, so sorting leaves the caller's vector in order. An even count averages
// the middle pair: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. No values give 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

struct Job {
    uint32_t seed;
    FieldDensity density;
};

// Crosses from worker to parent as one text line, so the flags are plain ints. The race time is in
// milliseconds, the other two times in seconds.
struct Outcome {
    uint32_t seed = 0;
    int half = 0;
    int finished = 0;
    long long ms = 0;
    double straight = 0.0;
    double wall = 0.0;
};

Outcome FlyOne(const Job& job)
{
    // The universe is built from the seed alone, so the density has to be in force before it is
    // constructed.
    UseFieldSettingsForRun(StandardFieldSettings(job.density));
    Universe universe(job.seed);
    Outcome outcome;
    outcome.seed = job.seed;
    outcome.half = job.density == FieldDensity::kHalf ? 1 : 0;
    outcome.straight = StraightLineSeconds(universe);
    ParFlight flight;
    // The clock starts after the field is built: wall time covers the pilot's construction and its
    // flight.
    const auto t0 = std::chrono::steady_clock::now();
    ParPilot pilot(&universe, job.seed);
    pilot.Fly(&flight);
    outcome.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    outcome.finished = flight.fFinished ? 1 : 0;
    outcome.ms = (long long)flight.ms;
    ClearFieldSettingsForRun();
    return outcome;
}

bool ParseRange(const char* text, uint32_t* pfirst, uint32_t* plast)
{
    unsigned first = 0, last = 0;
    // Both numbers must be read, seed 0 is refused and so is a reversed range. The outputs are
    // written only after this, so a refused range leaves the defaults alone.
    if (std::sscanf(text, "%u-%u", &first, &last) != 2 || first == 0 || last < first)
        return false;
    *pfirst = first;
    *plast = last;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t first = 1, last = 1000;
    bool fNormal = true, fHalf = true, fVerbose = false;
    int jobs = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--seeds" && ParseRange(value, &first, &last)) {
            ++i;
        } else if (arg == "--density" && (std::strcmp(value, "normal") == 0 || std::strcmp(value, "half") == 0 ||
                                          std::strcmp(value, "both") == 0)) {
            // Each density is switched off only by the other's name, so "both" leaves the two on.
            fNormal = std::strcmp(value, "half") != 0;
            fHalf = std::strcmp(value, "normal") != 0;
            ++i;
        } else if (arg == "--jobs" && std::atoi(value) > 0) {
            jobs = std::atoi(value);
            ++i;
        } else if (arg == "--verbose") {
            fVerbose = true;
        } else {
            std::fprintf(stderr, "usage: %s [--seeds FIRST-LAST] [--density normal|half|both] [--jobs N] [--verbose]\n",
                         argv[0]);
            return 2;
        }
    }
    PrivateSettingsStore store;
    GameSettings::Initialize();

    // Built before the forks, so each worker has its own copy and needs only its index. With both
    // densities and 4 workers, worker 0 takes entries 0, 4, 8: seeds 1, 3, 5 at the default
    // density.
    std::vector<Job> ajob;
    for (uint32_t seed = first; seed <= last; ++seed) {
        if (fNormal)
            ajob.push_back({seed, FieldDensity::kNormal});
        if (fHalf)
            ajob.push_back({seed, FieldDensity::kHalf});
    }
    // Each worker flies every jobs-th field and reports one line a field.
    std::vector<FILE*> apipe;
    std::vector<pid_t> apid;
    for (int worker = 0; worker < jobs; ++worker) {
        int fds[2];
        if (pipe(fds) != 0)
            return 2;
        const pid_t pid = fork();
        if (pid < 0)
            return 2;
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            for (size_t k = size_t(worker); k < ajob.size(); k += size_t(jobs)) {
                const Outcome o = FlyOne(ajob[k]);
                std::fprintf(out, "%u %d %d %lld %.4f %.4f\n", o.seed, o.half, o.finished, o.ms, o.straight, o.wall);
                // Flushed per field, so a worker that dies early still leaves the fields it had
                // reported.
                std::fflush(out);
            }
            std::fclose(out);
            // Leaves without running destructors or exit handlers, so the settings store inherited
            // from the parent is not torn down by a worker.
            _exit(0);
        }
        // The parent must drop its write end, or reading this pipe would never reach end of file.
        // Doing it before the next fork also keeps later workers from inheriting it.
        close(fds[1]);
        apipe.push_back(fdopen(fds[0], "r"));
        apid.push_back(pid);
    }
    std::vector<Outcome> aoutcome;
    for (FILE* in : apipe) {
        Outcome o;
        while (std::fscanf(in, "%u %d %d %lld %lf %lf", &o.seed, &o.half, &o.finished, &o.ms, &o.straight, &o.wall) ==
               6)
            aoutcome.push_back(o);
        std::fclose(in);
    }
    // Waiting comes after the pipes are drained: a worker blocked on a full pipe could not exit.
    for (pid_t pid : apid)
        waitpid(pid, nullptr, 0);
    // Results arrive grouped by worker; this puts the default density first, then ascending seeds.
    std::sort(aoutcome.begin(), aoutcome.end(),
              [](const Outcome& a, const Outcome& b) { return a.half != b.half ? a.half < b.half : a.seed < b.seed; });

    int finished = 0;
    std::vector<double> aratio, awall;
    double worstWall = 0.0;
    for (const Outcome& o : aoutcome) {
        const double par = (double)o.ms / 1000.0;
        finished += o.finished;
        // An unfinished field counts as a huge ratio instead of being dropped, so giving up cannot
        // improve the median. A par of 90 s over a straight 72 s gives 1.25.
        aratio.push_back(o.finished ? par / o.straight : 1.0e9);
        awall.push_back(o.wall);
        worstWall = std::max(worstWall, o.wall);
        if (fVerbose || !o.finished)
            std::printf("field %s%s (seed %u): %s %8s  straight %7.2f s  ratio %5.2f  wall %.2f s\n",
                        FieldCodeForDisplay(o.seed).c_str(), o.half ? "-H" : "", o.seed,
                        o.finished ? "par" : "GAVE UP at", FormatRaceTime(o.ms).c_str(), o.straight, par / o.straight,
                        o.wall);
    }
    // Counts the fields asked for, not the lines received, so a field lost with its worker counts
    // as unfinished.
    const int total = (int)ajob.size();
    std::printf("\nseeds %u-%u, %s density, %d workers\n", first, last,
                fNormal && fHalf ? "default and half" : (fHalf ? "half" : "default"), jobs);
    std::printf("fields finished: %d of %d (%.2f %%; goal: all)\n", finished, total,
                total > 0 ? 100.0 * finished / total : 0.0);
    std::printf("median par / straight line at top speed: %.2f (goal: <= 1.50)\n", Median(aratio));
    std::printf("wall time per field: median %.2f s, worst %.2f s (goal: median <= 2 s, one core)\n", Median(awall),
                worstWall);
    // Success means every field was reported and finished; the ratio and wall time goals are only
    // printed and do not affect the exit code.
    return finished == total && (int)aoutcome.size() == total ? 0 : 1;
}
