// SPDX-License-Identifier: MIT
#include "audio/EngineHum.h"

#include "sys/AssetFiles.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the throttle into a loop's rate and loudness, frame by frame.
const float kRestRate = 0.75f;
// How long the pitch takes to go most of the way to a new fifth.
const double kGlideSeconds = 0.18;
const float kRestLevel = 0.3f, kFullLevel = 0.5f;

} // namespace

EngineHum::EngineHum()
    : m_sound(Asset::kEngineHumSound.szName),
      m_rate(kRestRate)
{}

float EngineHum::RateForThrottle(float throttle)
{
    // A throttle of 0.5 gives 2.5, rounded to 3 fifths, so the rate is 0.75 * 2^0.6, about 1.14.
    const float fifths = std::round(std::clamp(throttle, 0.0f, 1.0f) * 5.0f);
    return kRestRate * std::exp2(fifths / 5.0f);
}

void EngineHum::Tick(bool fRunning, float throttle, double dt)
{
    const float target = RateForThrottle(throttle);
    if (!fRunning) {
        if (m_fRunning)
            m_sound.Stop();
        m_fRunning = false;
        // While silent the rate follows without gliding, so the next start begins on pitch.
        m_rate = target;
        return;
    }
    m_fRunning = true;
    // A 0.06 s frame covers a third of the gap; 0.18 s or more covers it all, never overshooting.
    const float glide = float(std::clamp(dt / kGlideSeconds, 0.0, 1.0));
    m_rate += (target - m_rate) * glide;
    const float level = kRestLevel + (kFullLevel - kRestLevel) * std::clamp(throttle, 0.0f, 1.0f);
    m_sound.Loop(m_rate, level);
}
