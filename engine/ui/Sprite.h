#pragma once
#include <memory>
#include <string>

#include "engine/rendering/Texture2D.h"

/// Border widths of a sprite in texture pixels that a sliced image keeps
/// unstretched (or, from Image::SlicedBorder, in canvas units).
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool IsZero() const { return left <= 0.0f && bottom <= 0.0f && right <= 0.0f && top <= 0.0f; }
};

/// An image for UI widgets: a texture plus the borders that stay unstretched
/// when the image is drawn sliced (rounded corners of a panel keep their
/// radius at any size). Sprites are named; templates refer to them by name
/// ("sprite": "UI/RoundedRect").
class Sprite {
public:
    using Border = SpriteBorder;

    std::string name;
    std::shared_ptr<Texture2D> texture;
    Border border;
    /// Texture pixels per canvas unit: a 96-pixel border of a sprite with 1
    /// spans 96 canvas units when sliced (before the image's multiplier).
    float pixelsPerUnit = 1.0f;

    /// Width and height of the texture in pixels (0 without one).
    float pixelWidth() const { return texture ? static_cast<float>(texture->width) : 0.0f; }
    float pixelHeight() const { return texture ? static_cast<float>(texture->height) : 0.0f; }

    /// A sprite over a texture (named after the sprite).
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, Border border = {},
                                          float pixelsPerUnit = 1.0f);
    /// Makes a sprite findable by its name; a later one of the same name replaces it.
    static void Register(const std::shared_ptr<Sprite>& sprite);
    /// A registered sprite, a built-in one, or a plain sprite over the texture
    /// of that name (Texture2D::Find, no borders); null when none exists.
    /// Built-ins, generated white so that an image's colour tints them:
    ///   "UI/Square"      plain white,
    ///   "UI/RoundedRect" rounded corners of 48 px (sliced: a panel or button),
    ///   "UI/Button"      rounded rect with a darker lip along its bottom edge
    ///                    (sliced; a raised, tappable look),
    ///   "UI/Circle"      a disc (icons, joystick handle),
    ///   "UI/Ring"        a circle outline (joystick base),
    ///   "UI/Shadow"      a soft rounded blur (sliced; drop shadows under panels).
    static std::shared_ptr<Sprite> Find(const std::string& name);
    /// The name of a sprite for data ("" for none).
    static std::string NameOf(const std::shared_ptr<Sprite>& sprite) { return sprite ? sprite->name : std::string(); }
};
