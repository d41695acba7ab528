/*
 * Paints the game's icons from distance functions and registers them as sprites. Each shape
 * function gives a pixel's distance to an edge, Coverage turns that into an opacity, and Painter
 * lays the results over each other in call order, so later shapes hide earlier ones. RegisterAll
 * walks the icon table and hands each texture a callback that runs a Painter and copies its pixels
 * out. A static initialiser at the end of the namespace calls it once at start-up. Coordinates are
 * texture pixels with y pointing up.
 */
#include "game/ui/UI_Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr int kSize = 160;  // texture pixels per side

/// Signed distances in texture pixels, negative inside.
float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

// half is the full half-size, corners included: the box is first shrunk by r, then the distance is
// reduced by r again. With half (46, 72) and r 14, a point 46 to the right of the centre gives qx
// = 14 and qy = -58, so 14 + 0 - 14 = 0, exactly on the edge. r must not exceed either half-size.
float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    float qx = std::fabs(p.x - c.x) - (half.x - r), qy = std::fabs(p.y - c.y) - (half.y - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// h is the position along a to b of the nearest point, clamped so that the ends become round caps.
// a and b must differ, because their squared distance is the divisor.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}

/// Any simple polygon (points in order).
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // d holds the squared distance to the nearest edge so far; one square root at the end is
    // enough. v must not be empty.
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Vector2::Dot(b, b));
        // The sign flips for each edge that a ray to the right of p crosses, so an odd number of
        // crossings means inside, whichever way round the points run. Using >= at one end and < at
        // the other keeps a corner shared by two edges from being counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees and steps by 36, so point 0 is an outer tip pointing straight up
        // and the odd points are the notches.
        float a = 3.14159265f * 0.5f + i * 3.14159265f / 5.0f;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// Softens edges over one pixel: a distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more
// gives 0.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

/// Layers of shapes painted over each other (source over).
class Painter {
public:
    using Shape = std::function<float(Vector2)>;

    Painter() : _pixels(static_cast<size_t>(kSize) * kSize, Color(1, 1, 1, 0)) {}

    /// Fills a shape; outline > 0 first fills it grown by that many pixels in outlineColor.
    Painter& Fill(const Shape& shape, Color color, float outline = 0.0f, Color outlineColor = Color(0, 0, 0, 1)) {
        // Subtracting from a distance grows the shape. The coin's disc of radius 70 with outline 6
        // is first painted with radius 76, then covered up to 70, which leaves a ring 6 wide.
        if (outline > 0.0f) Layer([&](Vector2 p) { return shape(p) - outline; }, outlineColor);
        Layer(shape, color);
        return *this;
    }
    /// Fills a shape with a vertical blend from bottom to top colour.
    Painter& FillVertical(const Shape& shape, Color bottom, Color top, float y0, float y1) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Vector2 p(x + 0.5f, y + 0.5f);
                // y0 and y1 must differ. Rows beyond them keep the end colours; with 20 and 140,
                // height 80 is an even mix.
                float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
                Over(x, y, Color::Lerp(bottom, top, t), Coverage(shape(p)));
            }
        return *this;
    }

    /// The layers into tex's pixels (stored unpremultiplied).
    void WriteTo(Texture2D& tex) const {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Color c = _pixels[static_cast<size_t>(y) * kSize + x];
                // Fully clear pixels skip the division, which would be by zero.
                if (c.a > 0.0f) c = Color(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
                tex.SetPixel(x, y, c);
            }
    }

private:
    void Layer(const Shape& shape, Color color) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) Over(x, y, color, Coverage(shape(Vector2(x + 0.5f, y + 0.5f))));
    }
    /// Premultiplied source-over of color at coverage.
    void Over(int x, int y, Color color, float coverage) {
        float a = color.a * coverage;
        // Pixels the shape does not touch keep what earlier layers left there.
        if (a <= 0.0f) return;
        Color& d = _pixels[static_cast<size_t>(y) * kSize + x];
        d = Color(color.r * a + d.r * (1 - a), color.g * a + d.g * (1 - a), color.b * a + d.b * (1 - a),
                  a + d.a * (1 - a));
    }

    std::vector<Color> _pixels;  // premultiplied
};

// Takes 0xRRGGBB: 0xd98a0b has a red of 217 / 255, about 0.85.
Color Hex(unsigned rgb) { return Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f); }

const Color kOutline = Hex(0x3a2410);

void Coin(Painter& p) {
    const Vector2 c(80, 80);
    p.Fill([&](Vector2 q) { return Circle(q, c, 70); }, Hex(0xd98a0b), 6, kOutline);
    // The face sits 4 higher than the disc under it, so the darker rim shows 12 pixels at the
    // bottom but only 4 at the top.
    p.FillVertical([&](Vector2 q) { return Circle(q, c + Vector2(0, 4), 62); }, Hex(0xf5b51d), Hex(0xffd84a), 20, 140);
    // The absolute value turns the disc into a ring around radius 44, and the 5 makes it reach
    // from 39 to 49.
    p.Fill([&](Vector2 q) { return std::fabs(Circle(q, c + Vector2(0, 4), 44)) - 5; }, Hex(0xe09a12));
    // a shine on the upper left
    p.Fill([&](Vector2 q) { return Capsule(q, {52, 110}, {64, 122}, 7); }, Color(1, 1, 1, 0.8f));
}

void Chest(Painter& p) {
    auto body = [](Vector2 q) { return RoundBox(q, {80, 58}, {66, 40}, 10); };
    auto lid = [](Vector2 q) { return RoundBox(q, {80, 112}, {70, 26}, 18); };
    p.Fill(body, Hex(0x8a4b1f), 6, kOutline);
    p.Fill(lid, Hex(0xa85d26), 6, kOutline);
    // Repainting the body covers the strip of the lid's outline that falls on it, at heights 80 to
    // 86. The lid must follow, since the two boxes overlap from 86 to 98.
    p.FillVertical(body, Hex(0x7a3f17), Hex(0x9c5724), 20, 96);
    p.FillVertical(lid, Hex(0xa45a24), Hex(0xc77634), 88, 136);
    // gold bands and lock
    for (float x : {34.0f, 126.0f}) {
        // Each band runs from 18 to 138, the bottom of the body to the top of the lid.
        p.Fill([=](Vector2 q) { return RoundBox(q, {x, 78}, {9, 60}, 3); }, Hex(0xffc928), 3, kOutline);
    }
    p.Fill([](Vector2 q) { return RoundBox(q, {80, 88}, {16, 20}, 5); }, Hex(0xffd84a), 4, kOutline);
    p.Fill([](Vector2 q) { return Capsule(q, {80, 86}, {80, 78}, 3.5f); }, kOutline);
}

/// A skull's shapes, optionally with horns.
void SkullIcon(Painter& p, bool horns) {
    const Color bone = Hex(0xf4efe4), dark = Hex(0x2b1a14);
    // Horns come before the head so that the head hides their roots. The - 2 grows each polygon a
    // little and rounds its tips.
    if (horns) {
        const Color horn = Hex(0xd9442c);
        std::vector<Vector2> left = {{44, 96}, {14, 150}, {26, 112}, {58, 84}};
        std::vector<Vector2> right = {{116, 96}, {146, 150}, {134, 112}, {102, 84}};
        p.Fill([&](Vector2 q) { return Polygon(q, left) - 2; }, horn, 5, kOutline);
        p.Fill([&](Vector2 q) { return Polygon(q, right) - 2; }, horn, 5, kOutline);
    }
    auto head = [](Vector2 q) {
        // The minimum of two distances is their union, so cranium and jaw get one outline with no
        // line between them.
        return std::min(Circle(q, {80, 92}, 52), RoundBox(q, {80, 46}, {32, 26}, 10));
    };
    p.Fill(head, bone, 6, kOutline);
    p.Fill([](Vector2 q) { return Circle(q, {58, 86}, 15); }, dark);
    p.Fill([](Vector2 q) { return Circle(q, {102, 86}, 15); }, dark);
    p.Fill([](Vector2 q) { return Polygon(q, {{80, 72}, {72, 58}, {88, 58}}); }, dark);
    for (float x : {66.0f, 80.0f, 94.0f}) p.Fill([=](Vector2 q) { return Capsule(q, {x, 28}, {x, 40}, 3); }, dark);
}

void Star(Painter& p) {
    auto star = StarPoints({80, 76}, 74, 32);
    // The + 2 pulls the star in by 2 pixels, so the outline of 7 ends 5 beyond the points: the top
    // tip at 150 reaches 155, still inside the texture.
    p.Fill([&](Vector2 q) { return Polygon(q, star) + 2; }, Hex(0xf5a911), 7, kOutline);
    auto inner = StarPoints({80, 76}, 54, 24);
    p.FillVertical([&](Vector2 q) { return Polygon(q, inner); }, Hex(0xffc928), Hex(0xffe680), 20, 140);
}

void Arrow(Painter& p) {
    std::vector<Vector2> arrow = {{80, 148}, {142, 84}, {104, 84}, {104, 14}, {56, 14}, {56, 84}, {18, 84}};
    p.Fill([&](Vector2 q) { return Polygon(q, arrow) + 4; }, Color(1, 1, 1, 1), 6, Hex(0x1d5e1a));
}

void Hand(Painter& p) {
    const Color skin = Hex(0xffffff), line = Hex(0x23303a);
    auto hand = [](Vector2 q) {
        float finger = Capsule(q, {70, 132}, {70, 80}, 14);
        float palm = RoundBox(q, {86, 50}, {38, 36}, 16);
        float thumb = Capsule(q, {48, 66}, {34, 82}, 12);
        float knuckles = std::min(Circle(q, {94, 82}, 13), Circle(q, {116, 76}, 12));
        // Joined into one shape before filling, so the outline runs around the whole hand and not
        // around each part.
        return std::min(std::min(finger, palm), std::min(thumb, knuckles));
    };
    p.Fill(hand, skin, 7, line);
}

void Bolt(Painter& p) {
    // The tip at 152 plus the outline, 6 less the 2 pulled in, ends at 156 of 160. Moving points
    // outward can cut the outline off.
    std::vector<Vector2> bolt = {{96, 152}, {36, 76}, {76, 76}, {60, 8}, {126, 92}, {86, 92}};
    p.Fill([&](Vector2 q) { return Polygon(q, bolt) + 2; }, Hex(0xffd12a), 6, kOutline);
}

/// A phone held upright: a rounded body outline with its screen and a button.
void Phone(Painter& p) {
    const Vector2 c(80, 80);
    p.Fill([&](Vector2 q) { return RoundBox(q, c, Vector2(46, 72), 14); }, Hex(0xffffff), 6, kOutline);
    // Raised by 6, the screen spans heights 34 to 138 of a body from 8 to 152, which leaves room
    // below for the button at 20.
    p.Fill([&](Vector2 q) { return RoundBox(q, c + Vector2(0, 6), Vector2(36, 52), 6); }, Hex(0x3a8dff));
    p.Fill([&](Vector2 q) { return Circle(q, c - Vector2(0, 60), 6); }, Hex(0x1f2a44));
}

/// White, opaque at the top edge and clear at the bottom (a smooth step):
/// tinted dark it shades the top of the screen behind the HUD.
std::shared_ptr<Texture2D> TopShade() {
    constexpr int kHeight = 64;
    // Every column is the same, so a few pixels of width are enough.
    auto tex = std::make_shared<Texture2D>("UI/TopShade", 4, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float t = (y + 0.5f) / kHeight;  // 0 at the bottom row
        const float a = t * t * (3.0f - 2.0f * t);
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Color(1, 1, 1, a));
    }
    return tex;
}

// draw is a plain function pointer, so a lambda in the table must not capture anything; the skull
// entries use one to fix the horns argument.
struct Icon {
    const char* name;
    void (*draw)(Painter&);
};

const Icon kIcons[] = {
    {"UI/Icons/Coin", Coin},
    {"UI/Icons/Chest", Chest},
    {"UI/Icons/Boss", [](Painter& p) { SkullIcon(p, true); }},
    {"UI/Icons/Skull", [](Painter& p) { SkullIcon(p, false); }},
    {"UI/Icons/Star", Star},
    {"UI/Icons/Arrow", Arrow},
    {"UI/Icons/Hand", Hand},
    {"UI/Icons/Bolt", Bolt},
    {"UI/Icons/Phone", Phone},
};

// Must stay below kIcons and kOutline: statics in one source file are initialised in the order
// they are defined. The comma only gives the call a value to store.
const bool kRegistered = (UI_Icons::RegisterAll(), true);

}  // namespace

void UI_Icons::RegisterAll() {
    // one canvas unit per texture pixel: an image sized 160 shows an icon at its own size
    for (const Icon& icon : kIcons) {
        // The callback copies the function pointer, and the Painter with its 25,600 colours exists
        // only while it runs.
        auto tex = Texture2D::Painted(icon.name, kSize, kSize, [draw = icon.draw](Texture2D& t) {
            Painter p;
            draw(p);
            p.WriteTo(t);
        });
        Sprite::Register(Sprite::Create(tex->name, tex));
    }
    // Unlike the icons, the shade's pixels are filled in right here.
    auto shade = TopShade();
    Sprite::Register(Sprite::Create(shade->name, shade));
}
