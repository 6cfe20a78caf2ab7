// SPDX-License-Identifier: MIT
// The game's arithmetic that needs no world: pointer steering and the race
// time in whole seconds.
#include "core/Game.h"

#include <algorithm>
#include <climits>
#include <cmath>

void GameTurnDemand(int x, int y, int width, int height, double sensitivity, float deadCenter, float* pxTurn,
                    float* pyTurn)
{
    double s = sensitivity;
    float xTurn = 0.0f;
    float yTurn = 0.0f;
    // A view with no width or height would divide by zero.
    if (width > 0) {
        double w = static_cast<float>(width);
        xTurn = static_cast<float>((x + w * -0.5) * (s + s) / w);
    }
    if (height > 0) {
        double h = static_cast<float>(height);
        yTurn = static_cast<float>((s + s) * (y + h * -0.5) / h);
    }
    if (std::fabs(xTurn) <= deadCenter)
        xTurn = 0.0f;
    if (std::fabs(yTurn) <= deadCenter)
        yTurn = 0.0f;
    *pxTurn = xTurn;
    *pyTurn = yTurn;
}

void GameStickToPointer(float xStick, float yStick, int width, int height, int* px, int* py)
{
    const double xHalf = width * 0.5;
    const double yHalf = height * 0.5;
    *px = static_cast<int>(std::lround(xHalf + xHalf * xStick));
    *py = static_cast<int>(std::lround(yHalf + yHalf * yStick));
}

int GameRaceSeconds(double timeElapsed)
{
    // Out-of-range values would make the conversion undefined.
    if (!(timeElapsed > INT_MIN))
        return timeElapsed < 0 ? INT_MIN : 0;
    if (timeElapsed >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(timeElapsed);
}
