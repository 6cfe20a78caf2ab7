// SPDX-License-Identifier: MIT
#include "menus/MenuGraphics.h"

#include "menus/MenuOptions.h"
#include "menus/MenuText.h"
#include "menus/SettingRow.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <iterator>

// Each word carries what it describes, so that a language can make it agree
// (msgctxt).
static const SettingLevel kaViewDistanceLevels[] = {{NC_("view distance", "LOW"), 40.0f},
                                                    {NC_("view distance", "NORMAL"), 50.0f},
                                                    {NC_("view distance", "HIGH"), 65.0f}};
// The second column is the number kept in the settings, not the position in the list: LOW is 5,
// not 0.
static const SettingLevel kaAsteroidDetailLevels[] = {
    {NC_("asteroid detail", "LOW"), 5}, {NC_("asteroid detail", "NORMAL"), 7}, {NC_("asteroid detail", "HIGH"), 9}};
// HALF has to stay first, because StoreNearFogForDensity knows it by its position, 0, and not by
// its value, 0.25.
static const SettingLevel kaAsteroidDensityLevels[] = {{NC_("asteroid density", "HALF"), 0.25f},
                                                       {NC_("asteroid density", "NORMAL"), 0.5f}};
// Round the best run, the par run, the board's first, the run above the player's and none.
static const SettingLevel kaGhostLevels[] = {{NC_("ghost", "OFF"), kGhostOff},
                                             {NC_("ghost", "BEST"), kGhostBest},
                                             {NC_("ghost", "PAR"), kGhostPar},
                                             {NC_("ghost", "WORLD"), kGhostWorld},
                                             {NC_("ghost", "NEXT"), kGhostNext}};
// A switch of its own per row, as its word agrees with the row's noun.
static const SettingLevel kaShipLightLevels[] = {{NC_("ship light", "OFF"), 0}, {NC_("ship light", "ON"), 1}};
// The context "gate marker" keeps this OFF and ON apart from the other switches in the catalogue,
// so each can be translated on its own.
static const SettingLevel kaGateMarkerLevels[] = {{NC_("gate marker", "OFF"), 0}, {NC_("gate marker", "ON"), 1}};
static const SettingLevel kaDangerWarningLevels[] = {{NC_("danger warning", "OFF"), 0},
                                                     {NC_("danger warning", "ON"), 1}};
// Same numbers as the other switches, but merging the tables would leave one context for all the
// rows.
static const SettingLevel kaRacingLineLevels[] = {{NC_("racing line", "OFF"), 0}, {NC_("racing line", "ON"), 1}};
static const SettingLevel kaSpeedEffectsLevels[] = {{NC_("speed effects", "OFF"), 0}, {NC_("speed effects", "ON"), 1}};
// Neither choice is an off state; 0 and 1 merely tell the two colour pairs apart, and swapping
// them would turn round the choice a player has already stored.
static const SettingLevel kaSplitColourLevels[] = {{NC_("split colours", "GREEN/RED"), 0},
                                                   {NC_("split colours", "BLUE/ORANGE"), 1}};
// The share of the window the 3D view is drawn at (RenderScale).
static const SettingLevel kaRenderScaleLevels[] = {{NC_("render scale", "AUTO"), 0},
                                                   {NC_("render scale", "100 %"), 1},
                                                   {NC_("render scale", "75 %"), 2},
                                                   {NC_("render scale", "50 %"), 3}};
// The cockpit's instruments and read-outs, the smallest first (CockpitSize).
static const SettingLevel kaCockpitSizeLevels[] = {
    {NC_("cockpit size", "SMALL"), 0}, {NC_("cockpit size", "MEDIUM"), 1}, {NC_("cockpit size", "LARGE"), 2}};

// Half density also pushes the near fog out, as the two go together.
static void StoreNearFogForDensity(int iLevel)
{
    // iLevel is a position in kaAsteroidDensityLevels: 0, HALF, stores 30, and NORMAL stores 20.
    // The setting has no row of its own here, so a change of density overwrites it.
    GameSettings::SetFloatParam(SettingKey::kFogEndLow, iLevel == 0 ? 30.0f : 20.0f);
}

// Each row ties an item to its label, its setting and its levels; fields left out take the
// defaults of SettingRow. View distance and density have fractional or float levels and so name
// StoredAs::kFloat. Only density has a function to run as well, since it moves a second setting.
// The item number after kAsteroidDensity is the spacer and has no row, and neither has kBack.
static const SettingRow kaGraphicsRows[] = {
    {MenuGraphics::kViewDistance, N_("View Distance:"), SettingKey::kFogEndHigh, kaViewDistanceLevels,
     LevelRule::kReached, StoredAs::kFloat},
    {MenuGraphics::kAsteroidDetail, N_("Asteroid Detail:"), SettingKey::kAsteroidsSmoothness, kaAsteroidDetailLevels,
     LevelRule::kReached},
    {MenuGraphics::kAsteroidDensity, N_("Asteroid Density:"), SettingKey::kAsteroidsDensityCenter,
     kaAsteroidDensityLevels, LevelRule::kReached, StoredAs::kFloat, StoreNearFogForDensity},
    {MenuGraphics::kGhost, N_("Ghost:"), SettingKey::kGhost, kaGhostLevels},
    {MenuGraphics::kShipLight, N_("Ship Light:"), SettingKey::kShipLight, kaShipLightLevels},
    {MenuGraphics::kGateMarker, N_("Gate Marker:"), SettingKey::kGateMarker, kaGateMarkerLevels},
    {MenuGraphics::kDangerWarning, N_("Danger Warning:"), SettingKey::kDangerWarning, kaDangerWarningLevels},
    {MenuGraphics::kSplitColours, N_("Split Colours:"), SettingKey::kSplitColours, kaSplitColourLevels},
    {MenuGraphics::kRenderScale, N_("Render Scale:"), SettingKey::kRenderScale, kaRenderScaleLevels},
    {MenuGraphics::kRacingLine, N_("Racing Line:"), SettingKey::kRacingLine, kaRacingLineLevels},
    {MenuGraphics::kSpeedEffects, N_("Speed Effects:"), SettingKey::kSpeedEffects, kaSpeedEffectsLevels},
    {MenuGraphics::kCockpitSize, N_("Cockpit Size:"), SettingKey::kCockpitSize, kaCockpitSizeLevels},
};

MenuGraphics::MenuGraphics()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetTitle(N_("Graphics"));
    // The table is static, so it outlives every menu that is given a pointer to it. std::size
    // keeps the count right when a row is added.
    SetSettingRows(kaGraphicsRows, int(std::size(kaGraphicsRows)));
    // Back is no setting, so its text is set apart from the table.
    SetItemText(kBack, MenuString("Back to Options").c_str());
}

MenuGraphics::~MenuGraphics() = default;

// Needs no switch over the items, as the row's label, setting and levels all come from the table
// handed over in the constructor.
void MenuGraphics::SetStringForItem(int iItem) { ShowSettingRow(iItem); }

// The sign of direction tells which way to step; callers that leave it out step by 1.
void MenuGraphics::RotateSetting(int iItem, int direction) { StepSettingRow(iItem, direction); }

// The template argument is the screen that belongs to kBack, which is why MenuOptions.h is
// included here.
bool MenuGraphics::MouseUp(int iItem) { return ClickSettingsRowOrBack<MenuOptions>(iItem, kBack); }
