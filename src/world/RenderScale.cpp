// SPDX-License-Identifier: MIT
#include "world/RenderScale.h"

#include <algorithm>
#include <cmath>

// Sets the scale to draw at: a fixed one, or under AUTO a step of kSteps that follows measured
// draw times. FrameDrawn counts frames over a stretch of time and calls Step to move and start a
// new count. A step down is on trial until the mean cost falls enough; if no lower step helps, the
// trial's first step returns.
void RenderScale::SetChoice(int choice)
{
    const int known = choice >= kAuto && choice <= kHalf ? choice : kAuto;
    if (known == m_choice)
        return;
    m_choice = known;
    // AUTO starts again from the full size.
    m_iStep = 0;
    m_fWatching = false;
    m_fTrying = false;
    m_noStepDownUntil = 0.0;
}

void RenderScale::ContinueFrom(const RenderScale& previous)
{
    *this = previous;
    // A step on trial has not shown that it helps.
    if (m_fTrying)
        m_iStep = m_iTrialStart;
    m_fTrying = false;
    // Makes the next FrameDrawn start a fresh count, so none of previous's frames weigh in.
    m_fWatching = false;
}

float RenderScale::GetScale() const
{
    switch (m_choice) {
    case kFull:
        return 1.0f;
    case kThreeQuarters:
        return 0.75f;
    case kHalf:
        return 0.5f;
    default:
        return kSteps[m_iStep];
    }
}

void RenderScale::StartWindow(double now)
{
    m_windowStart = now;
    m_cFrames = m_cLate = m_cRoomUp = 0;
    m_sumCost = 0.0;
}

void RenderScale::Step(int iStep, double now)
{
    m_iStep = iStep;
    m_settledAt = now + kSettleSeconds;
    // The count starts in the future; FrameDrawn skips frames until then.
    StartWindow(m_settledAt);
}

void RenderScale::FrameDrawn(double now, double drawSeconds, double periodSeconds)
{
    // Written as a negation so that a NaN period is turned away too.
    if (m_choice != kAuto || !(periodSeconds > 0.0))
        return;
    if (!m_fWatching) {
        m_fWatching = true;
        m_settledAt = now;
        StartWindow(now);
    }
    if (now < m_settledAt)
        return;
    ++m_cFrames;
    if (drawSeconds > kLateShare * periodSeconds)
        ++m_cLate;
    if (m_iStep > 0) {
        // Cost is taken to grow with the pixels, the square of the scale: from 0.5 to 0.75 would
        // cost 2.25 times as much.
        const double grow = kSteps[m_iStep - 1] / kSteps[m_iStep];
        if (drawSeconds * grow * grow < kRoomShare * periodSeconds)
            ++m_cRoomUp;
    }
    m_sumCost += drawSeconds;
    const double watched = now - m_windowStart;
    const double meanCost = m_sumCost / m_cFrames;
    if (m_fTrying && watched >= kHoldDownSeconds) {
        // Measured against the cost before the trial's first step, so gains over several steps add
        // up.
        if (meanCost < kHelpShare * m_trialStartCost) {
            m_fTrying = false; // it helps; from here on as any other step
        } else if (m_iStep + 1 < kStepCount) {
            Step(m_iStep + 1, now);
            return;
        } else {
            m_fTrying = false;
            // Without this wait the late frames would soon start the same trial again.
            m_noStepDownUntil = now + kRetrySeconds;
            Step(m_iTrialStart, now);
            return;
        }
    }
    // More than one frame in ten: 6 late of 60 stays, 7 steps down.
    if (watched >= kHoldDownSeconds && m_cLate * 10 > m_cFrames && m_iStep + 1 < kStepCount &&
        now >= m_noStepDownUntil) {
        if (!m_fTrying) {
            m_fTrying = true;
            m_iTrialStart = m_iStep;
            m_trialStartCost = meanCost;
        }
        Step(m_iStep + 1, now);
        return;
    }
    if (watched >= kHoldUpSeconds) {
        // At least 19 frames in 20: 57 of 60 will do, 56 will not.
        if (m_iStep > 0 && m_cRoomUp * 20 >= m_cFrames * 19)
            Step(m_iStep - 1, now);
        else
            StartWindow(now);
    }
}

void RenderScale::ScaledSize(int width, int height, float scale, int* pwidth, int* pheight)
{
    if (scale >= 1.0f) {
        *pwidth = width;
        *pheight = height;
        return;
    }
    *pwidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    *pheight = std::max(1, static_cast<int>(std::lround(height * scale)));
}
