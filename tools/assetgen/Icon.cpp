// SPDX-License-Identifier: MIT
#include "Assets.h"
#include "Noise.h"
#include "Random.h"
#include "math/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Paints a round badge, a ship inside a ring of rocks on a starry sky, by evaluating the scene at
// many points per pixel and averaging them. MakeIcon builds the scene once, maps each subsample to
// scene coordinates and calls Shade, which layers sky, stars, rocks, ship and rim from back to
// front with Over. Over starts from an empty Rgba, so its colours come out multiplied by alpha,
// and MakeIcon divides that alpha out before storing bytes.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// Paints `top` (straight alpha) over `base`.
void Over(Rgba& base, double r, double g, double b, double a)
{
    base.r = r * a + base.r * (1.0 - a);
    base.g = g * a + base.g * (1.0 - a);
    base.b = b * a + base.b * (1.0 - a);
    base.a = a + base.a * (1.0 - a);
}

struct Star {
    double x, y, sigma, bright;
};
struct Rock {
    double x, y, radius, tint;
};

// The scene in badge coordinates: [-1, 1] on both axes, y up.
class IconScene {
public:
    IconScene()
    {
        // A fixed seed gives the same scene on each run. Stars and rocks share this one stream, so
        // an added or removed draw changes whatever is drawn after it.
        Random rng(0x49434F4Eull);
        for (int i = 0; i < 70; ++i)
            m_stars.push_back({rng.Signed() * 0.9, rng.Signed() * 0.9, rng.Range(0.008, 0.02), rng.Range(0.4, 1.0)});
        // A tilted ring of rocks around the ship.
        const double tilt = -0.35;
        for (int i = 0; i < 30; ++i) {
            const double t = (i + 0.4 * rng.Unit()) * 2.0 * kPi / 30.0;
            const double ex = 0.70 * std::cos(t), ey = 0.24 * std::sin(t);
            m_rocks.push_back({ex * std::cos(tilt) - ey * std::sin(tilt), ex * std::sin(tilt) + ey * std::cos(tilt),
                               rng.Range(0.035, 0.085), rng.Unit()});
        }
    }

    Rgba Shade(double x, double y) const
    {
        Rgba c;
        const double r = std::sqrt(x * x + y * y);
        if (r > 0.96)
            return c;
        // Deep space with a faint violet cloud.
        const double depth = std::clamp(r / 0.96, 0.0, 1.0);
        const double cloud = std::max(0.0, PeriodicFbm(x * 2.0 + 5.0, y * 2.0 + 5.0, 0, 0, 4, 0.5, 77u) - 0.45) * 1.4;
        // This opaque first layer sets alpha to 1 and later layers keep it there, so a sample is
        // either fully covered or, beyond radius 0.96, fully empty.
        Over(c, 0.04 + 0.03 * (1.0 - depth) + cloud * 0.35, 0.05 + 0.04 * (1.0 - depth) + cloud * 0.12,
             0.14 + 0.06 * (1.0 - depth) + cloud * 0.45, 1.0);
        for (const Star& s : m_stars) {
            const double d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
            const double v = s.bright * std::exp(-d2 / (2.0 * s.sigma * s.sigma));
            if (v > 0.003)
                Over(c, 1.0, 0.97, 0.9, std::min(1.0, v));
        }
        for (const Rock& rock : m_rocks) {
            const double dx = (x - rock.x) / rock.radius, dy = (y - rock.y) / rock.radius;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= 1.0)
                continue;
            // Treats the disc as a hemisphere and recovers the height of its surface normal; the
            // test above keeps the root real. At the centre tone is 0.18 + 0.7 * 0.67 = 0.649.
            const double nz = std::sqrt(1.0 - d2);
            const double lit = std::max(0.0, -0.5 * dx + 0.55 * dy + 0.67 * nz);
            const double tone = 0.18 + 0.7 * lit;
            Over(c, tone * (0.60 + 0.08 * rock.tint), tone * (0.55 - 0.05 * rock.tint),
                 tone * (0.50 - 0.14 * rock.tint), 1.0);
        }
        DrawShip(c, x, y);
        // Rim of the badge.
        if (r > 0.89)
            Over(c, 0.35, 0.85, 1.0, std::clamp((r - 0.89) / 0.02, 0.0, 1.0) * 0.9);
        return c;
    }

private:
    static void DrawShip(Rgba& c, double x, double y)
    {
        // Ship axes: nose toward the upper right.
        const double angle = -0.6;
        // Turns the scene point back into the ship's own frame, where the nose lies along positive
        // sy and one unit equals 0.62 of the badge's. Subtracting 0.05 slides the ship forward.
        const double sx = (x * std::cos(angle) + y * std::sin(angle)) / 0.62;
        const double sy = (-x * std::sin(angle) + y * std::cos(angle)) / 0.62 - 0.05;
        // Engine glow behind the tail.
        const double gx = sx, gy = sy + 0.32;
        const double glow = std::exp(-(gx * gx * 18.0 + gy * gy * 9.0));
        Over(c, 1.0, 0.55, 0.15, std::min(1.0, glow * 0.95));
        const double pts[4][2] = {{0.0, 0.62}, {0.42, -0.36}, {0.0, -0.16}, {-0.42, -0.36}};
        if (!InsidePolygon(pts, 4, sx, sy))
            return;
        const double side = sx > 0.0 ? 0.78 : 1.0;
        const double shine = 0.65 + 0.35 * std::clamp((sy + 0.36) / 0.98, 0.0, 1.0);
        Over(c, 0.86 * side * shine, 0.92 * side * shine, 0.98 * side * shine, 1.0);
        const double cx = sx / 0.08, cy = (sy - 0.2) / 0.17;
        if (cx * cx + cy * cy < 1.0)
            Over(c, 0.15, 0.75, 1.0, 1.0);
    }

    static bool InsidePolygon(const double (*pts)[2], int n, double x, double y)
    {
        bool inside = false;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            // Counts the edges crossed by a ray to the right; an odd count means inside. From (0,
            // -0.2), in the tail notch, it meets edges at x = 0.084 and 0.351, so the point is
            // outside. Horizontal edges fail the first test, which keeps the divisor from being
            // zero.
            if ((pts[i][1] > y) != (pts[j][1] > y) &&
                x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
                inside = !inside;
        }
        return inside;
    }

    std::vector<Star> m_stars;
    std::vector<Rock> m_rocks;
};

} // namespace

Image MakeIcon(int size)
{
    static const IconScene scene;
    // Small icons take more samples per pixel so that their edges stay smooth.
    const int samples = size <= 64 ? 8 : 4;
    Image image;
    image.width = image.height = size;
    image.channels = 4;
    image.pixels.resize(size * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const double x = ((px + (sx + 0.5) / samples) / size) * 2.0 - 1.0;
                    // Image rows run downwards while scene y points up, hence the flip.
                    const double y = 1.0 - ((py + (sy + 0.5) / samples) / size) * 2.0;
                    const Rgba c = scene.Shade(x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            uint8_t* p = &image.pixels[(py * size + px) * 4];
            const double n = samples * samples;
            // Colours are premultiplied while averaging; store them straight.
            const double alpha = a / n;
            // Dividing by the alpha sum leaves the mean colour of the covered samples. With 16 of
            // 64 covered at red 0.5, r = 8 and un = 1/16 give 0.5 at alpha 0.25; a pixel with no
            // coverage stays black.
            const double un = alpha > 0.0 ? 1.0 / (alpha * n) : 0.0;
            p[0] = ToByte(r * un);
            p[1] = ToByte(g * un);
            p[2] = ToByte(b * un);
            p[3] = ToByte(alpha);
        }
    return image;
}
