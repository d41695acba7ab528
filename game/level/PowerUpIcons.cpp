/*
 * Paints the power-up icons in code and registers them as textures. Each symbol function describes
 * its picture as signed distance functions, which a Painter samples at every pixel and turns into
 * soft-edged layers, badge first and details last. The kDraw table ties a kind to its function by
 * position. RegisterAll runs the table once and stores the results in Icons; Get calls it on
 * demand, so no earlier set-up call is needed. Distances must stay roughly in pixels, since
 * outlines and edge softening are measured in them.
 */
#include "game/level/PowerUpIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/rendering/Texture2D.h"

namespace {

constexpr float kS = static_cast<float>(PowerUpIcons::kSize);
const Vector2 kCentre(kS * 0.5f, kS * 0.5f);

using Shape = std::function<float(Vector2)>;

// ---- signed distances in texture pixels, negative inside ----

float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

// The half size includes the rounding: the box is shrunk by round, measured, then grown again. For
// half (13, 38) and round 4 the centre gives qx = -9 and qy = -34, so the result is -9 - 4 = -13,
// the distance to the nearer side.
float Box(Vector2 p, Vector2 c, Vector2 half, float round) {
    const float qx = std::fabs(p.x - c.x) - (half.x - round), qy = std::fabs(p.y - c.y) - (half.y - round);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}

/// A stroke of radius r from a to b with round ends.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    // h is the place of the nearest point along the stroke; clamping it to 0..1 makes the ends
    // round. a and b must differ, or this divides zero by zero.
    const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
    return (pa - ba * h).magnitude() - r;
}

/// A simple polygon, n points in order (read in place: a shape is
/// evaluated for every pixel of its icon).
float Polygon(Vector2 p, const Vector2* v, size_t n) {
    // Squared distances are compared so that one square root at the end is enough. Reading v[0]
    // needs at least one point.
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    // j starts at the last point, so the closing edge is covered and callers need not repeat the
    // first point. Two equal neighbouring points would give an edge of length zero and a division
    // by zero.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        // Each edge crossed by a ray from p towards +x flips the sign, so an odd count means
        // inside. One end is compared with >= and the other with <, so a corner shared by two
        // edges is not counted twice. The points may run in either direction.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}
float Polygon(Vector2 p, std::initializer_list<Vector2> v) { return Polygon(p, v.begin(), v.size()); }
float Polygon(Vector2 p, const std::vector<Vector2>& v) { return Polygon(p, v.data(), v.size()); }

// Unit vector from a to b; the points must differ, as the length is the divisor.
Vector2 Dir(Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    return d / d.magnitude();
}
// A quarter turn counterclockwise, which keeps the length.
Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

/// An arrow from tail to tip: a shaft of radius shaft and a head head long
/// and 2 × halfWidth wide.
float Arrow(Vector2 p, Vector2 tail, Vector2 tip, float shaft, float head, float halfWidth) {
    const Vector2 d = Dir(tail, tip), n = Perp(d);
    const Vector2 base = tip - d * head;
    // The shaft runs 0.3 of the head's length into the head to hide its round end. For a tip at y
    // = 102 and a head of 24, the head's base is at 78 and the shaft ends at 85.2.
    const float shaftD = Segment(p, tail, base + d * (head * 0.3f), shaft);
    const float headD = Polygon(p, {tip, base + n * halfWidth, base - n * halfWidth});
    return std::min(shaftD, headD);
}

// Outer and inner corners alternate, giving 2 × points corners in drawing order for Polygon. With
// 5 points they are 36 degrees apart, and the default turn of 90 sets the first tip straight up.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points, float turnDegrees = 90.0f) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (turnDegrees + i * 180.0f / points) * Mathf::Deg2Rad;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

/// A stroke of radius w along the circle (c, r) from degrees a0 to a1 (a0 < a1).
float Arc(Vector2 p, Vector2 c, float r, float a0, float a1, float w) {
    const Vector2 q = p - c;
    float a = std::atan2(q.y, q.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180; angles below a0 are moved up a turn so that one range test is
    // enough. For an arc from 116 to 180, a pixel at -170 becomes 190 and falls outside.
    if (a < a0) a += 360.0f;
    if (a >= a0 && a <= a1) return std::fabs(q.magnitude() - r) - w;
    const Vector2 e0(c.x + r * std::cos(a0 * Mathf::Deg2Rad), c.y + r * std::sin(a0 * Mathf::Deg2Rad));
    const Vector2 e1(c.x + r * std::cos(a1 * Mathf::Deg2Rad), c.y + r * std::sin(a1 * Mathf::Deg2Rad));
    // Outside the arc's angles the nearer end point counts, which rounds off both ends.
    return std::min((p - e0).magnitude(), (p - e1).magnitude()) - w;
}

// The smallest distance wins: a point inside any of the shapes has a negative one. The list must
// not be empty.
float Union(std::initializer_list<float> ds) { return std::min(ds); }

// Turns a distance into opacity across an edge one pixel wide: 0.5 px or more inside gives 1, on
// the edge 0.5, and 0.5 px or more outside 0.
float Coverage(float d) { return Mathf::Clamp01(0.5f - d); }

// Takes 0xRRGGBB: 0x2f7fe0 gives 47, 127 and 224, each divided by 255.
Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f);
}

const Color kInk = Hex(0x1e1a2e);
const Color kLight = Hex(0xffffff);

/// Layers of shapes painted over each other (source over, premultiplied).
class Painter {
public:
    Painter() : _pixels(static_cast<size_t>(PowerUpIcons::kSize) * PowerUpIcons::kSize, Color(0, 0, 0, 0)) {}

    /// Fills shape; an outline > 0 first fills it grown by that many pixels
    /// in outlineColor (the two layers in one pass: the shape is measured
    /// once per pixel).
    void Fill(const Shape& shape, Color color, float outline = 0.0f, Color outlineColor = kInk) {
        for (int y = 0; y < PowerUpIcons::kSize; ++y)
            for (int x = 0; x < PowerUpIcons::kSize; ++x) {
                // The shape is sampled at the pixel's centre, hence the half.
                const float d = shape(Vector2(x + 0.5f, y + 0.5f));
                Color& pixel = _pixels[static_cast<size_t>(y) * PowerUpIcons::kSize + x];
                // Subtracting the outline grows the shape, and the fill then covers all but the
                // rim. With an outline of 3, pixels at distances between about 0 and 3 keep the
                // outline colour.
                if (outline > 0.0f) Blend(pixel, outlineColor, d - outline);
                Blend(pixel, color, d);
            }
    }

    /// The round badge every icon stands on, lighter towards the top.
    void Badge(Color color) {
        // At 128 px the disc's radius is 57 and its outline reaches 61, which leaves a margin of 3
        // px to the texture's edge.
        auto disc = [](Vector2 p) { return Circle(p, kCentre, kS * 0.5f - 7.0f); };
        Fill(disc, color, 4.0f);
        // The larger of two distances is their overlap, so the pale circle, shifted 26 px up,
        // cannot spill over the badge.
        Fill([&](Vector2 p) { return std::max(disc(p), Circle(p, kCentre + Vector2(0, 26), kS * 0.42f)); },
             Color(1, 1, 1, 0.18f));
    }

    /// A light symbol with a dark outline.
    void Symbol(const Shape& shape, Color color = kLight) { Fill(shape, color, 3.0f); }

    /// The layers into tex's pixels, unpremultiplied.
    void WriteTo(Texture2D& tex) const {
        for (int y = 0; y < PowerUpIcons::kSize; ++y)
            for (int x = 0; x < PowerUpIcons::kSize; ++x) {
                Color c = _pixels[static_cast<size_t>(y) * PowerUpIcons::kSize + x];
                // Blend stores colours already multiplied by alpha. Untouched pixels have alpha 0
                // and are left as they are, which avoids dividing by zero.
                if (c.a > 0.0f) c = Color(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
                tex.SetPixel(x, y, c);
            }
    }

private:
    /// color over the pixel by the coverage of a shape at distance.
    static void Blend(Color& d, Color color, float distance) {
        // The layer's own alpha and the edge coverage multiply; white at 0.18 fully inside keeps
        // 0.82 of what lies below.
        const float a = color.a * Coverage(distance);
        if (a <= 0.0f) return;
        d = Color(color.r * a + d.r * (1 - a), color.g * a + d.g * (1 - a), color.b * a + d.b * (1 - a),
                  a + d.a * (1 - a));
    }

    std::vector<Color> _pixels;
};

// ---- the symbols (texture pixels, y up, 128 per side) ----

void FrontArrows(Painter& p) {
    p.Badge(Hex(0x2f7fe0));
    p.Symbol([](Vector2 q) {
        return Union({Arrow(q, {38, 26}, {38, 102}, 4.5f, 24, 11), Arrow(q, {64, 26}, {64, 102}, 4.5f, 24, 11),
                      Arrow(q, {90, 26}, {90, 102}, 4.5f, 24, 11)});
    });
}

void SideArrows(Painter& p) {
    p.Badge(Hex(0x2f7fe0));
    p.Symbol([](Vector2 q) {
        return Union({Arrow(q, {64, 24}, {64, 106}, 4.5f, 22, 11), Arrow(q, {60, 26}, {22, 90}, 4.5f, 22, 11),
                      Arrow(q, {68, 26}, {106, 90}, 4.5f, 22, 11)});
    });
}

void AttackDamage(Painter& p) {
    p.Badge(Hex(0xf08a24));
    // The sword is laid out along the diagonal d with n across it, so every part is an offset from
    // hilt or tip. The blade is 16 px wide and narrows over its last 16 px.
    const Vector2 d = Dir({0, 0}, {1, 1}), n = Perp(d);
    const Vector2 hilt(46, 46), tip(104, 104);
    p.Symbol([=](Vector2 q) {
        const float blade =
            Polygon(q, {hilt + n * 8.0f, tip - d * 16.0f + n * 8.0f, tip, tip - d * 16.0f - n * 8.0f, hilt - n * 8.0f});
        const float guard = Segment(q, hilt + n * 20.0f, hilt - n * 20.0f, 5.5f);
        const float grip = Segment(q, hilt, hilt - d * 20.0f, 5.0f);
        const float pommel = Circle(q, hilt - d * 27.0f, 7.5f);
        return Union({blade, guard, grip, pommel});
    });
    p.Fill([=](Vector2 q) { return Segment(q, hilt + d * 6.0f, tip - d * 20.0f, 1.8f); }, Hex(0xb8c4d6));
}

void AttackRate(Painter& p) {
    p.Badge(Hex(0xf08a24));
    p.Symbol([](Vector2 q) {
        return Union({Arrow(q, {50, 64}, {110, 64}, 6, 28, 19), Segment(q, {22, 88}, {44, 88}, 4.5f),
                      Segment(q, {14, 64}, {38, 64}, 4.5f), Segment(q, {22, 40}, {44, 40}, 4.5f)});
    });
}

void CriticalDamage(Painter& p) {
    p.Badge(Hex(0xe0452f));
    // Built once, outside the lambda, because the shape is evaluated for each pixel. Capturing it
    // by reference works because Fill has finished with the shape when it returns.
    const auto star = StarPoints(kCentre, 50, 27, 8, 90.0f);
    p.Symbol([&](Vector2 q) { return Polygon(q, star); }, Hex(0xfff0a0));
    p.Fill([](Vector2 q) { return Union({Segment(q, {64, 84}, {64, 58}, 6.5f), Circle(q, {64, 42}, 7)}); },
           Hex(0xc2261b));
}

void CriticalDamageChance(Painter& p) {
    p.Badge(Hex(0xe0452f));
    p.Symbol([](Vector2 q) {
        // The absolute value of a circle's distance turns the disc into a ring: radius 34 less 5
        // gives a band from 29 to 39.
        return Union({std::fabs(Circle(q, kCentre, 34)) - 5.0f, Segment(q, {64, 86}, {64, 112}, 5),
                      Segment(q, {64, 16}, {64, 42}, 5), Segment(q, {16, 64}, {42, 64}, 5),
                      Segment(q, {86, 64}, {112, 64}, 5), Circle(q, kCentre, 8)});
    });
}

float Heart(Vector2 q, Vector2 c, float s) {
    // Two round lobes over a four-cornered lower part, all scaled by s about c. With s = 1.15 and
    // c = (64, 62) the bottom tip lies at y = 62 - 41.4 = 20.6.
    const Vector2 l = c + Vector2(-17, 12) * s, r = c + Vector2(17, 12) * s;
    return Union({Circle(q, l, 20 * s), Circle(q, r, 20 * s),
                  Polygon(q, {c + Vector2(-35, 6) * s, c + Vector2(0, -36) * s, c + Vector2(35, 6) * s, c + Vector2(0, 14) * s})});
}

void IncreseHealth(Painter& p) {
    p.Badge(Hex(0xe8435a));
    p.Symbol([](Vector2 q) { return Heart(q, {64, 62}, 1.15f); });
    // The plus uses the badge's own colour, so it looks cut out of the heart.
    p.Fill([](Vector2 q) { return Union({Segment(q, {64, 50}, {64, 80}, 6), Segment(q, {49, 65}, {79, 65}, 6)}); },
           Hex(0xe8435a));
}

void HealthRecovery(Painter& p) {
    p.Badge(Hex(0x3fb553));
    p.Symbol([](Vector2 q) { return Union({Box(q, kCentre, {13, 38}, 4), Box(q, kCentre, {38, 13}, 4)}); });
}

void FireArrows(Painter& p) {
    p.Badge(Hex(0xe8501e));
    p.Symbol(
        [](Vector2 q) {
            // The main flame's base corners, 27.5 px either side of x = 64 at y = 56, lie almost
            // on the circle of radius 28, so the round bottom runs into the point without a step.
            return Union({Circle(q, {64, 50}, 28), Polygon(q, {{36.5f, 56}, {70, 114}, {91.5f, 56}}),
                          Polygon(q, {{38, 52}, {28, 90}, {54, 70}}), Polygon(q, {{90, 52}, {102, 84}, {76, 70}})});
        },
        Hex(0xffc830));
    p.Fill([](Vector2 q) { return Union({Circle(q, {64, 44}, 14), Polygon(q, {{50.5f, 47}, {66, 82}, {77.5f, 47}})}); },
           Hex(0xfff4c0));
}

void IceArrows(Painter& p) {
    p.Badge(Hex(0x39b6e8));
    p.Symbol([](Vector2 q) {
        float d = 1e9f;
        // Six arms 60 degrees apart, the first pointing up. Each forks 28 px out, and dir + n and
        // dir - n turn the twigs 45 degrees to either side.
        for (int i = 0; i < 6; ++i) {
            const float a = (90.0f + i * 60.0f) * Mathf::Deg2Rad;
            const Vector2 dir(std::cos(a), std::sin(a)), n = Perp(dir);
            const Vector2 end = kCentre + dir * 46.0f, fork = kCentre + dir * 28.0f;
            d = std::min(d, Segment(q, kCentre, end, 4.5f));
            d = std::min(d, Segment(q, fork, fork + (dir + n) * 9.0f, 3.5f));
            d = std::min(d, Segment(q, fork, fork + (dir - n) * 9.0f, 3.5f));
        }
        return d;
    });
}

void LightingArrows(Painter& p) {
    p.Badge(Hex(0x6a5ae0));
    p.Symbol([](Vector2 q) { return Polygon(q, {{76, 116}, {34, 58}, {60, 58}, {50, 12}, {96, 74}, {70, 74}}); },
             Hex(0xffe14a));
}

void VoidArrows(Painter& p) {
    p.Badge(Hex(0x5b2a8c));
    // one arm of a spiral, 17 px between its turns, to a radius of 44
    p.Symbol(
        [](Vector2 q) {
            const Vector2 v = q - kCentre;
            const float r = v.magnitude();
            const float turn = (std::atan2(v.y, v.x) + Mathf::PI) / (2.0f * Mathf::PI);
            // Along one angle u grows by 1 every 17 px, and the arm lies where it is whole. To the
            // right of the centre turn is 0.5, so the arm is met at radii 8.5, 25.5 and 42.5.
            // Where atan2 jumps, u shifts by exactly 1, which f drops, so no seam shows.
            const float u = r / 17.0f - turn;
            const float f = u - std::floor(u);
            const float arm = std::min(f, 1.0f - f) * 17.0f - 4.0f;
            // Overlapping with a disc of radius 44 cuts off the otherwise endless spiral.
            return std::max(arm, r - 44.0f);
        },
        Hex(0xe0b8ff));
    p.Fill([](Vector2 q) { return Circle(q, kCentre, 7); }, Hex(0x1a0b2e));
}

void PoisonArrows(Painter& p) {
    p.Badge(Hex(0x4aa02c));
    p.Symbol(
        [](Vector2 q) {
            return Union({Circle(q, {58, 48}, 28), Polygon(q, {{30.5f, 54}, {58, 112}, {85.5f, 54}}),
                          Circle(q, {96, 92}, 9), Circle(q, {100, 62}, 6)});
        },
        Hex(0xc8ff9a));
    p.Fill([](Vector2 q) { return Segment(q, {44, 42}, {44, 56}, 4); }, Color(1, 1, 1, 0.9f));
}

void KnockBack(Painter& p) {
    p.Badge(Hex(0x8a5a2b));
    p.Symbol([](Vector2 q) {
        float d = 1e9f;
        // Two chevrons pointing right, 34 px apart, each made of two strokes that meet at x + 14.
        for (float x : {48.0f, 82.0f}) {
            d = std::min(d, Segment(q, {x - 16, 96}, {x + 14, 64}, 7.5f));
            d = std::min(d, Segment(q, {x + 14, 64}, {x - 16, 32}, 7.5f));
        }
        return d;
    });
}

void Stun(Painter& p) {
    p.Badge(Hex(0xd9a400));
    p.Symbol([](Vector2 q) {
        const Vector2 v = q - Vector2(64, 66);
        // Stretching y by 2.2 makes the ring an ellipse about 40 wide and 18 high in half sizes.
        // It also distorts distances, so 1.6 serves as a middle correction: the stroke's half
        // width is 4.8 px at the sides and about 2.2 px at top and bottom.
        return std::fabs(Vector2(v.x, v.y * 2.2f).magnitude() - 40.0f) / 1.6f - 3.0f;
    });
    // The stars sit on the ellipse, using its half sizes 40 and 18, and are painted after it so
    // that they cover the line. Angle 270 puts one at (64, 48).
    for (float a : {160.0f, 270.0f, 20.0f}) {
        const Vector2 c(64 + 40 * std::cos(a * Mathf::Deg2Rad), 66 + 18 * std::sin(a * Mathf::Deg2Rad));
        const auto star = StarPoints(c, 17, 7, 5);
        p.Symbol([&](Vector2 q) { return Polygon(q, star); }, Hex(0xfff6b0));
    }
}

void ObstacleRicochet(Painter& p) {
    p.Badge(Hex(0x7a52cc));
    p.Fill([](Vector2 q) { return Box(q, {100, 64}, {9, 44}, 2); }, Hex(0xc9a27a), 3.0f);
    p.Fill([](Vector2 q) { return Union({Segment(q, {100, 80}, {109, 80}, 1.2f), Segment(q, {91, 52}, {100, 52}, 1.2f)}); },
           kInk);
    // Painted after the wall so that it lies on top. The bend at x = 86 with a stroke radius of 5
    // just reaches the wall's left side at 100 - 9 = 91.
    p.Symbol([](Vector2 q) {
        return Union({Segment(q, {22, 24}, {86, 64}, 5), Arrow(q, {86, 64}, {26, 104}, 5, 22, 12)});
    });
}

void CharacterRicochet(Painter& p) {
    p.Badge(Hex(0x9c45c0));
    p.Symbol([](Vector2 q) {
        return Union({Segment(q, {28, 38}, {64, 92}, 4.5f), Arrow(q, {64, 92}, {96, 46}, 4.5f, 20, 11)});
    });
    // The discs come last and hide the path's start and its bend. The third lies 16.1 px from the
    // arrow's tip, so its radius of 12 plus the outline of 3 leaves the tip visible.
    for (Vector2 c : {Vector2(24, 32), Vector2(64, 98), Vector2(104, 32)})
        p.Fill([=](Vector2 q) { return Circle(q, c, 12); }, Hex(0xff9a8a), 3.0f);
}

void Penentration(Painter& p) {
    p.Badge(Hex(0x5a5fd1));
    p.Symbol([](Vector2 q) { return Arrow(q, {12, 64}, {118, 64}, 5, 24, 14); });
    // Covers the middle of the shaft, so the arrow seems to pass through the disc; the head starts
    // at x = 94, clear of the disc's outline at 86.
    p.Fill([](Vector2 q) { return Circle(q, {60, 64}, 23); }, Hex(0xffb27a), 3.0f);
}

void Burst(Painter& p) {
    p.Badge(Hex(0x2f7fe0));
    p.Symbol([](Vector2 q) {
        return Union({Arrow(q, {64, 14}, {64, 44}, 4.5f, 17, 14), Arrow(q, {64, 48}, {64, 78}, 4.5f, 17, 14),
                      Arrow(q, {64, 82}, {64, 114}, 4.5f, 17, 14)});
    });
}

void AddLevel(Painter& p) {
    p.Badge(Hex(0xf2b01e));
    p.Symbol([](Vector2 q) {
        return Polygon(q, {{64, 112}, {104, 70}, {80, 70}, {80, 20}, {48, 20}, {48, 70}, {24, 70}});
    });
}

void HummingArrows(Painter& p) {
    p.Badge(Hex(0x2a9d8f));
    // a curve clockwise along the circle about (96, 26) from 180 to 112 degrees, then the head
    const Vector2 c(96, 26);
    const float r = 60.0f, endDeg = 112.0f;
    const Vector2 end(c.x + r * std::cos(endDeg * Mathf::Deg2Rad), c.y + r * std::sin(endDeg * Mathf::Deg2Rad));
    // The clockwise tangent at the curve's end, here right and slightly up, so the head continues
    // the curve's direction.
    const Vector2 along(std::sin(endDeg * Mathf::Deg2Rad), -std::cos(endDeg * Mathf::Deg2Rad));
    p.Fill([](Vector2 q) { return Union({std::fabs(Circle(q, {100, 94}, 14)) - 3.5f, Circle(q, {100, 94}, 5)}); },
           Hex(0xffd0d0), 3.0f);
    p.Symbol([=](Vector2 q) {
        // The arc stops 4 degrees early, about 4 px at this radius, and the arrow starts 6 px
        // before the end, so the two strokes overlap without a gap.
        return Union({Arc(q, c, r, endDeg + 4.0f, 180.0f, 4.5f), Arrow(q, end - along * 6.0f, end + along * 16.0f, 4.5f, 18, 11)});
    });
}

using Draw = void (*)(Painter&);

/// In the order of the kinds, FrontArrows first.
constexpr Draw kDraw[kPowerUpTypeCount - 1] = {
    FrontArrows,  SideArrows,    AttackDamage,   AttackRate,   CriticalDamage,   CriticalDamageChance, IncreseHealth,
    HealthRecovery, FireArrows,  IceArrows,      LightingArrows, VoidArrows,     PoisonArrows,         KnockBack,
    Stun,         ObstacleRicochet, CharacterRicochet, Penentration, Burst,     AddLevel,             HummingArrows,
};

/// The registry keeps only weak handles: the icons live here.
std::vector<std::shared_ptr<Texture2D>>& Icons() {
    // Being local, the list is built on the first call, whatever the order in which other statics
    // are set up.
    static std::vector<std::shared_ptr<Texture2D>> icons;
    return icons;
}

bool IsReal(PowerUpType type) {
    // Kind 0 and values outside the enumeration have no icon; this check keeps them from indexing
    // the list.
    const int i = static_cast<int>(type);
    return i >= 1 && i < kPowerUpTypeCount;
}

}  // namespace

void PowerUpIcons::RegisterAll() {
    std::vector<std::shared_ptr<Texture2D>>& icons = Icons();
    // A filled list means the work is done, so repeated calls cost little and register nothing
    // twice.
    if (!icons.empty()) return;
    for (int i = 1; i < kPowerUpTypeCount; ++i) {
        // Kinds count from 1 and the table from 0. The lambda holds its own copy of the function
        // pointer, independent of the loop.
        const Draw draw = kDraw[i - 1];
        icons.push_back(Texture2D::Painted(NameOf(static_cast<PowerUpType>(i)), kSize, kSize, [draw](Texture2D& tex) {
            Painter painter;
            draw(painter);
            painter.WriteTo(tex);
        }));
        Texture2D::Register(icons.back());
    }
}

std::string PowerUpIcons::NameOf(PowerUpType type) {
    // For a kind without an icon the name is empty and PowerUpTypeName is not asked.
    return IsReal(type) ? std::string("PowerUps/") + PowerUpTypeName(type) : std::string();
}

std::shared_ptr<Texture2D> PowerUpIcons::Get(PowerUpType type) {
    if (!IsReal(type)) return nullptr;
    RegisterAll();
    // The list is filled in kind order from 1, so kind 1 is at index 0. The caller shares
    // ownership of the texture with the list.
    return Icons()[static_cast<size_t>(type) - 1];
}
