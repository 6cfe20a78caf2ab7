// SPDX-License-Identifier: MIT
#pragma once

#include "audio/GameSound.h"

// The engine's hum while a race runs: a loop whose pitch steps with the
// throttle's fifths (gliding between them, as an engine winds up) and which
// grows a little louder with them. Silent when it is not running.
class EngineHum {
public:
    EngineHum();

    // Each frame: whether it sounds now (a race running, the "Speed Effects"
    // setting on), the throttle asked for (0 to 1) and the frame's seconds.
    void Tick(bool fRunning, float throttle, double dt);

    // The playing rate it glides toward for a throttle: a step for each
    // fifth, the top an octave above the rest.
    static float RateForThrottle(float throttle);
    float GetRate() const { return m_rate; }
    bool IsRunning() const { return m_fRunning; }

private:
    GameSound m_sound;
    float m_rate;
    bool m_fRunning = false;
};
