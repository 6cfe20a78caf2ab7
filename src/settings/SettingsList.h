// SPDX-License-Identifier: MIT
// Every setting of the game, one line each: its name in the code, its key in
// the player's settings file, its default and the values it may take. An
// includer defines all six SETTING_* macros and includes this file where the
// list is wanted; the file undefines them at its end. It is read more than
// once, so it has no include guard. A new setting is one line here.
//
// Keys starting with "_" are tuning values no menu offers (the graphics menu
// writes two of them). Nothing here is ever written to the player's file: a
// key reads as its default until the player changes it. Ranges are what the
// game can build and draw at a playable speed: the fog end bounds the part
// of the field walked each frame (it grows with the cube), sphere detail the
// triangles of every asteroid, font sizes the text canvases, the largest
// radius the sites the collision test looks at. A stored value outside its
// range reads as the nearest bound.
//
// SETTING_FLAG(name, key, default)           on/off int: any value but 0 is on
// SETTING_INT(name, key, default, min, max)
// SETTING_FLOAT(name, key, default, min, max)
// SETTING_STRING(name, key, default)
// SETTING_CHAR(name, key, default)           a key character (16-bit code)
// SETTING_INT_ARRAY(name, key)               defaults to the empty array
// NOLINTBEGIN
// clang-format off
SETTING_FLAG(kFullscreen, "Fullscreen", 1)                                     // a first run starts full screen; the view toggles it
SETTING_FLAG(kShowFPS, "_ShowFPS", 0)                                          // non-zero shows the frame-rate read-out
SETTING_INT(kFPSFontSize, "_FPSFontSize", 12, 6, 128)                          // frame-rate read-out font size
SETTING_STRING(kFPSFontName, "_FPSFontName", "Helvetica")                      // frame-rate read-out font
SETTING_FLOAT(kFogStart, "FogStart", 10.0f, 0.0f, 100.0f)                      // fog begins this far from the ship
SETTING_FLOAT(kFogEndLow, "FogEndLow", 20.0f, 1.0f, 100.0f)                    // near fog end; graphics menu: 20 or 30
SETTING_FLOAT(kFogEndHigh, "FogEndHigh", 50.0f, 1.0f, 100.0f)                  // view distance; graphics menu: 40, 50 or 65
SETTING_FLOAT(kLODDistMedium, "LODDistMedium", 30.0f, 0.0f, 200.0f)            // asteroids beyond this use the medium mesh
SETTING_FLOAT(kLODDistFar, "LODDistFar", 55.0f, 0.0f, 200.0f)                  // asteroids beyond this use the coarse mesh
SETTING_FLOAT(kAsteroidsDensityEdge, "_AsteroidsDensityEdge", 0.01f, 0.0f, 1.0f)     // field density at the edge of the octant
SETTING_FLOAT(kAsteroidsDensityCenter, "_AsteroidsDensityCenter", 0.5f, 0.0f, 1.0f)  // density at the centre; graphics menu: 0.25 or 0.5
SETTING_INT(kAsteroidsSmoothness, "_AsteroidsSmoothness", 7, 3, 16)            // sphere detail; graphics menu: 5, 7 or 9
SETTING_FLOAT(kAsteroidsMinR, "_AsteroidsMinR", 0.1f, 0.01f, 1.0f)             // smallest asteroid radius
SETTING_FLOAT(kAsteroidsMaxR, "_AsteroidsMaxR", 0.6f, 0.01f, 1.0f)             // largest asteroid radius
SETTING_FLOAT(kPlayerRotationsPerSecond, "_PlayerRotationsPerSecond", 0.1f, 0.0f, 10.0f) // fastest turn of the ship
SETTING_FLOAT(kPlayerMaxSpeed, "_PlayerMaxSpeed", 4.0f, 0.0f, 50.0f)           // speed at full throttle, units per second
SETTING_FLOAT(kPlayerMinSpeed, "_PlayerMinSpeed", 0.0f, 0.0f, 50.0f)           // speed at zero throttle
SETTING_FLOAT(kPlayerMaxAccel, "_PlayerMaxAccel", 0.3f, 0.0f, 100.0f)          // how fast the ship chases its throttle
SETTING_INT(kCockpitTimerFontSize, "_CockpitTimerFontSize", 20, 6, 128)        // race clock font size
SETTING_STRING(kCockpitTimerFontName, "_CockpitTimerFontName", "Courier")      // cockpit read-out font
SETTING_INT(kCockpitWayptFontSize, "_CockpitWayptFontSize", 12, 6, 128)        // gate counter font size
SETTING_FLOAT(kMouseSensitivity, "MouseSensitivity", 1.0f, 0.0f, 10.0f)        // pointer-to-turn gain
SETTING_FLOAT(kMouseDeadCenterPct, "MouseDeadCenterPct", 0.05f, 0.0f, 0.9f)    // view share around the centre that does not steer
SETTING_CHAR(kKeyDefaultThrustUp, "KeyDefaultThrustUp", 'w')                   // throttle up a fifth
SETTING_CHAR(kKeyDefaultThrustDown, "KeyDefaultThrustDown", 's')               // throttle down a fifth
SETTING_CHAR(kKeyDefaultPause, "KeyDefaultPause", KeyCode::kEscape)            // Escape pauses the race
SETTING_FLAG(kMouseInvert, "MouseInvert", 0)                                   // non-zero flips the vertical steering
SETTING_FLOAT(kSoundVolume, "SoundVolume", 1.0f, 0.0f, 1.0f)                   // effects on (1.0) or off (0.0)
SETTING_FLOAT(kMusicVolume, "MusicVolume", 0.5f, 0.0f, 1.0f)                   // sound menu: 0, 0.2, 0.5 or 1
SETTING_INT(kMusicLastTrackIndex, "MusicLastTrackIndex", -1, INT_MIN, INT_MAX) // the last track started (-1: a first run plays track 0); any index works, the music takes it modulo its track count
SETTING_INT_ARRAY(kRaceTimes, "RaceTimes")                                     // the top five in whole seconds, best first, 0 = empty place
SETTING_INT(kGhost, "Ghost", 1, 0, 4)                                          // graphics menu: the ghost of the best run on this field (1), of its par (2), of the board's first (3), of the board's run above yours (4), none (0)
SETTING_FLAG(kPauseOnFocusLoss, "PauseOnFocusLoss", 1)                         // non-zero pauses a race when the window loses focus or is minimised
SETTING_FLAG(kShipLight, "ShipLight", 1)                                       // non-zero adds a light at the eye that shows the rock ahead
SETTING_FLAG(kKeyThrustByPosition, "KeyThrustByPosition", 1)                   // the throttle keys are the physical keys that type them on a US layout, so w/s sit above each other on every layout; binding a throttle key clears it
SETTING_FLAG(kGateMarker, "GateMarker", 1)                                     // graphics menu: a marker on the active gate, or an arrow at the edge
SETTING_FLAG(kDangerWarning, "DangerWarning", 1)                               // graphics menu: the edge glows and a tone sounds before a contact
SETTING_INT(kSplitColours, "SplitColours", 0, 0, 1)                            // split deltas: 0 green/red, 1 blue/orange
SETTING_CHAR(kKeySteerLeft, "KeySteerLeft", KeyCode::kLeftArrow)               // keys steer like the pointer at full deflection
SETTING_CHAR(kKeySteerRight, "KeySteerRight", KeyCode::kRightArrow)
SETTING_CHAR(kKeySteerUp, "KeySteerUp", KeyCode::kUpArrow)
SETTING_CHAR(kKeySteerDown, "KeySteerDown", KeyCode::kDownArrow)
SETTING_CHAR(kKeyRetry, "KeyRetry", 'r')                                       // restarts the same field at once, racing or paused
SETTING_INT(kRenderScale, "RenderScale", 0, 0, 3)                              // the share of the window's size the 3D scene is drawn at: 0 AUTO (holds the display's rate), 1 100 %, 2 75 %, 3 50 %; the cockpit and the menus always at the full size
SETTING_FLAG(kRacingLine, "RacingLine", 1)                                     // graphics menu: beads along the par run's path ahead of the ship
SETTING_FLAG(kSpeedEffects, "SpeedEffects", 1)                                 // graphics menu: space dust streaking past and the engine hum
SETTING_STRING(kLanguage, "Language", "")                                      // the texts' language: en, de, es or fr; empty for the desktop's
SETTING_STRING(kPlayerName, "PlayerName", "")                                  // the name replays and the board show; empty for the login name
SETTING_STRING(kBoardAddress, "BoardAddress", "")                             // online menu: the board's https address; empty is offline
SETTING_FLAG(kSendRuns, "SendRuns", 0)                                        // online menu: non-zero sends each finished race to the board
SETTING_INT(kCockpitSize, "CockpitSize", 0, 0, 2)                              // graphics menu: the cockpit's instruments and read-outs at their smallest (0), 1.5 times (1) or twice (2) that size
// clang-format on
// NOLINTEND
#undef SETTING_FLAG
#undef SETTING_INT
#undef SETTING_FLOAT
#undef SETTING_STRING
#undef SETTING_CHAR
#undef SETTING_INT_ARRAY
