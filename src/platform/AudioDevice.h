#pragma once

// The mixer is opened on first use by the sound and music adapters. Without
// an audio device (a headless box, a broken sound server) the game runs
// silently: one log line says why and every later call answers false.
bool AudioDeviceReady();
