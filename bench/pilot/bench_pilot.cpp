// SPDX-License-Identifier: MIT
// The par pilot over the fields seeded 1 to 50 at the default settings.
// Goals: it finishes every field; the median par is within 1.5 times the
// straight line through the eight gates at top speed; one field's par takes
// at most 2 s of wall time on one core.
#include "math/util.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/RaceTime.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/TestFolders.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Seconds at top speed along the straight lines from the start through the gates.
double StraightLineSeconds(const Universe& universe)
{
    TQ3Vector3D from = universe.GetCamera()->m_pos;
    double length = 0.0;
    for (int i = 0; i < Universe::kWaypointCount; ++i) {
        const TQ3Vector3D& to = universe.GetWaypointPos(i);
        length += std::sqrt((double)DistSquared(from, to));
        from = to;
    }
    return length / (double)universe.GetCamera()->m_maxVelocity;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

} // namespace

int main(int argc, char** argv)
{
    int last = 50;
    if (argc > 1)
        last = std::max(1, std::atoi(argv[1]));
    PrivateSettingsStore store;
    GameSettings::Initialize();
    int finished = 0;
    std::vector<double> ratios, pars, straights;
    double worstWall = 0.0, totalWall = 0.0;
    for (int seed = 1; seed <= last; ++seed) {
        Universe universe((uint32_t)seed);
        const double straight = StraightLineSeconds(universe);
        ParFlight flight;
        const auto t0 = std::chrono::steady_clock::now();
        ParPilot pilot(&universe, (uint32_t)seed);
        pilot.Fly(&flight);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        worstWall = std::max(worstWall, wall);
        totalWall += wall;
        const double par = (double)flight.ms / 1000.0;
        if (flight.fFinished) {
            ++finished;
            pars.push_back(par);
            straights.push_back(straight);
        }
        ratios.push_back(flight.fFinished ? par / straight : 1.0e9);
        std::printf("field %s (seed %2d): %s %8s  straight %7.2f s  ratio %5.2f  wall %.2f s\n",
                    FieldCodeForDisplay((uint32_t)seed).c_str(), seed, flight.fFinished ? "par" : "GAVE UP at",
                    FormatRaceTime(flight.ms).c_str(), straight, par / straight, wall);
        std::fflush(stdout);
    }
    std::printf("\nfields finished: %d of %d (goal: all)\n", finished, last);
    std::printf("median par / straight line at top speed: %.2f (goal: <= 1.50); median par %.1f s, median straight "
                "line %.1f s\n",
                Median(ratios), Median(pars), Median(straights));
    std::printf("wall time per field: worst %.2f s, mean %.2f s (goal: <= 2 s each, one core)\n", worstWall,
                totalWall / last);
    return finished == last ? 0 : 1;
}
