// SPDX-License-Identifier: MIT
#pragma once

// The share of the window's width and height the 3D scene is drawn at; the
// cockpit, cards and menus are always drawn at the window's own size over
// it. A software rasteriser's frame goes with the pixels it fills, so
// drawing the scene at three quarters of the size costs about half as much.
//
// The "RenderScale" setting picks a fixed share or AUTO, which steps down
// when too many frames miss the display's refresh period and back up when
// frames have room for the larger size. Plain logic: the caller measures
// the frames and passes them in with its clock's time.
class RenderScale {
public:
    // The setting's values.
    enum Choice { kAuto = 0, kFull = 1, kThreeQuarters = 2, kHalf = 3 };
    // AUTO's steps, largest first.
    static constexpr float kSteps[] = {1.0f, 0.875f, 0.75f, 0.625f, 0.5f};
    static constexpr int kStepCount = int(sizeof kSteps / sizeof kSteps[0]);
    // A new step's first frames were still being drawn at the old size, and
    // what a frame costs settles after a few more: they are not judged.
    static constexpr double kSettleSeconds = 0.25;
    // How long frames are watched before a step down, and before a step up;
    // stepping up waits longer, so that a short calm does not make it pump.
    static constexpr double kHoldDownSeconds = 0.5;
    static constexpr double kHoldUpSeconds = 2.0;
    // A frame over this share of the period is late; more than one in ten
    // late ones steps down (the goal is the 90th percentile within the
    // period). Stepping up needs nineteen in twenty frames that would still
    // fit in kRoomShare of it at the next size, scaled by the pixel count.
    static constexpr double kLateShare = 0.95;
    static constexpr double kRoomShare = 0.8;
    // Stretching the smaller scene over the window is itself a pass over
    // every pixel, which a software rasteriser pays for in full: a step
    // down may cost more than it saves. A step down is kept only if the
    // frames it draws cost under kHelpShare of the ones before; otherwise
    // the next step down is tried, and when none helps the scale goes back
    // to where it started and tries no step down for kRetrySeconds.
    static constexpr double kHelpShare = 0.9;
    static constexpr double kRetrySeconds = 30.0;

    void SetChoice(int choice);
    int GetChoice() const { return m_choice; }
    // The share of the window's size to draw the scene at.
    float GetScale() const;
    // After each frame: now (seconds, any steady clock), how long the frame
    // took to draw, and the display's refresh period, both in seconds.
    void FrameDrawn(double now, double drawSeconds, double periodSeconds);
    // A frame that says nothing of a race's frames (a paused race under its
    // menu): the scale stays, and watching starts again with the next frame.
    void FrameHeld() { m_fWatching = false; }
    // A new world in the same session starts at the scale the last one
    // learned (and keeps its choice and retry wait): the machine and the
    // window have not changed, and starting again from the full size would
    // cost every race its first seconds of late frames. Its first frames
    // are watched afresh, as after a pause.
    void ContinueFrom(const RenderScale& previous);
    // The size the scene is drawn at for a window of width x height: at
    // least one pixel each way, and the window's own at a share of 1.
    static void ScaledSize(int width, int height, float scale, int* pwidth, int* pheight);

private:
    void StartWindow(double now);
    void Step(int iStep, double now);

    int m_choice = kAuto;
    int m_iStep = 0;
    bool m_fWatching = false;
    double m_settledAt = 0.0; // frames before this are not judged
    double m_windowStart = 0.0;
    int m_cFrames = 0, m_cLate = 0, m_cRoomUp = 0;
    double m_sumCost = 0.0; // of the window's frames, in seconds
    // While a step down is on trial: the step it left and what frames cost there.
    bool m_fTrying = false;
    int m_iTrialStart = 0;
    double m_trialStartCost = 0.0;
    double m_noStepDownUntil = 0.0;
};
