#pragma once
#include <vector>

#include "engine/data/Reflected.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/combat/CharacterData.h"

class Character;
class GameObject;
class MeshRenderer;
class Text;
class Transform;

/// Hits made visible: a number rises and fades over every figure whose
/// health changes (damage white, critical hits bigger and gold, damage
/// carried mostly by an element in its colour, heals green with a "+"; what
/// the archer loses is red, whatever its kind, so it never reads as a hit
/// of the archer's own),
/// and a hit figure flashes white for a moment. A number rides along with
/// its figure as it rises, so that a running figure does not leave it behind.
///
/// The numbers are a fixed pool of texts made from _numberTemplate when the
/// layer starts and never destroyed; an unused one is fully transparent.
/// When all are in use the oldest is taken. The flashes are a fixed set of
/// slots that keep their lists of renderers, so a volley allocates nothing
/// once the pool's lists have grown to the figures' sizes.
///
/// The layer is a screen-space rectangle over the whole screen, drawn below
/// the HUD so that no number covers the HUD's text.
class UI_DamageNumbers : public Behaviour {
    FW_REFLECTED;

public:
    /// A text with its look (font, outline); copied poolSize times.
    Ref<GameObject> _numberTemplate;
    int poolSize = 24;
    /// Seconds a number stays.
    float lifeTime = 0.8f;
    /// Canvas units a number rises over its life.
    float rise = 200.0f;
    /// Height above the figure's feet a number starts at, world units
    /// (figures with a bar start above it, barClearance).
    float height = 2.2f;
    /// Height above a figure's bar a number starts at, world units.
    float barClearance = 0.45f;
    /// Size of a critical number against a plain one.
    float criticalScale = 1.5f;
    Color damageColor = Color::white();
    Color criticalColor{1.0f, 0.8f, 0.15f, 1.0f};
    Color healColor{0.37f, 0.9f, 0.35f, 1.0f};
    /// Damage the archer takes.
    Color hurtColor{1.0f, 0.3f, 0.27f, 1.0f};
    Color fireColor{1.0f, 0.48f, 0.16f, 1.0f};
    Color iceColor{0.44f, 0.83f, 1.0f, 1.0f};
    Color lightingColor{1.0f, 0.9f, 0.29f, 1.0f};
    Color voidColor{0.7f, 0.42f, 1.0f, 1.0f};
    Color poisonColor{0.55f, 0.88f, 0.29f, 1.0f};
    /// Seconds of the white flash on a hit figure.
    float flashTime = 0.12f;
    /// Strength of the flash at its start (emission added, 0..1).
    float flashStrength = 0.6f;
    /// Flashes at once; a hit beyond them shows its number without a flash.
    static constexpr int kFlashSlots = 16;

    void Start() override;
    void OnDestroy() override;
    /// Moves, fades and places the numbers; fades the flashes.
    void LateUpdate() override;

    /// Shows one change (the figures' health changes arrive here).
    void Show(const CharacterData::HealthChange& change);
    /// The colour a change is shown in.
    Color ColorOf(const CharacterData::HealthChange& change) const;

    /// Numbers on screen now (for tests).
    int shownCount() const;
    /// The pool's texts (for tests).
    const std::vector<Ref<Text>>& pool() const { return _texts; }
    /// The text of the latest number shown (null before the first).
    Text* latest() const;
    /// The figure is flashing now.
    bool IsFlashing(const Character* character) const;

private:
    struct Number {
        /// What the number rides on (the bar, or the figure), and how far above it.
        Ref<Transform> follow;
        Vector3 lift;
        /// Where it last stood (kept when what it rode on is gone).
        Vector3 anchor;
        float age = -1.0f;  // negative: unused
        float scale = 1.0f;
        Color color;
    };
    struct Flash {
        Ref<Character> figure;
        float age = -1.0f;
        std::vector<MeshRenderer*> found;
        std::vector<Ref<MeshRenderer>> renderers;
        std::vector<Color> emission;
    };

    void HealthChanged(const CharacterData::HealthChange& change);
    void StartFlash(Character* figure);
    void EndFlash(Flash& flash);
    void Place(Number& n, Text& text) const;

    std::vector<Ref<Text>> _texts;
    std::vector<Number> _numbers;
    int _next = 0;
    Flash _flashes[kFlashSlots];
    int _baseFontSize = 60;
};
