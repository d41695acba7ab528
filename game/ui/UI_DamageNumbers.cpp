/*
 * Turns health changes into rising numbers and short white flashes. Start builds the pool and then
 * subscribes to CharacterData::OnAnyHealthChange; from there each change goes through
 * HealthChanged to Show, which claims a pool slot, fills it and may start a flash. LateUpdate ages
 * both kinds of slot, with a negative age marking a free one. _texts and _numbers run in parallel,
 * so one index must mean the same number in both. A flash borrows the renderers' emission, and
 * EndFlash has to give it back.
 */
#include "game/ui/UI_DamageNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/Character.h"
#include "game/player/PlayerCharacter.h"

namespace {
/// Seconds a critical number takes to shrink from its pop to its size.
constexpr float kPopTime = 0.15f;
/// Pop of a critical number at its start, times its size.
constexpr float kPopScale = 1.35f;
/// Canvas units between the three columns numbers of one volley spread
/// over, and the extra start height of every other number.
constexpr float kColumnStep = 120.0f;
constexpr float kRowStep = 56.0f;
/// Share of the life after which a number fades out.
constexpr float kFadeStart = 0.55f;
}  // namespace

// Copies are made until one has no Text, and _numbers is then cut to the texts that exist. Without
// a template the pool stays empty and Show returns at once, so there are no flashes either. The
// listener comes last, when the pool is ready for it.
void UI_DamageNumbers::Start() {
    const GameObject* proto = _numberTemplate.Get();
    const int count = std::max(poolSize, 0);
    _texts.reserve(static_cast<size_t>(count));
    _numbers.resize(static_cast<size_t>(count));
    if (const Text* t = proto ? proto->GetComponent<Text>() : nullptr) _baseFontSize = t->fontSize;
    for (int i = 0; i < count && proto; ++i) {
        GameObject* copy = Instantiate(proto, transform());
        Text* text = copy ? copy->GetComponent<Text>() : nullptr;
        if (!text) break;
        copy->SetActive(true);
        text->color.a = 0.0f;
        // the longest number fits without the string growing later
        text->text.reserve(16);
        _texts.emplace_back(text);
    }
    _numbers.resize(_texts.size());
    for (Flash& f : _flashes) {
        f.found.reserve(32);
        f.renderers.reserve(32);
        f.emission.reserve(32);
    }
    CharacterData::OnAnyHealthChange.AddListener(this, &UI_DamageNumbers::HealthChanged);
}

// Flashes still running are ended here because the figures can outlive this layer and would
// otherwise keep the whitened emission. On a free slot EndFlash finds empty lists and changes
// nothing.
void UI_DamageNumbers::OnDestroy() {
    CharacterData::OnAnyHealthChange.RemoveListener(this, &UI_DamageNumbers::HealthChanged);
    for (Flash& f : _flashes) EndFlash(f);
}

void UI_DamageNumbers::HealthChanged(const CharacterData::HealthChange& change) {
    if (!isActiveAndEnabled()) return;
    Show(change);
}

// The order of the tests is the priority. A critical fire hit on an enemy takes criticalColor, the
// same hit on the player takes hurtColor, and an element counts only for a plain hit.
Color UI_DamageNumbers::ColorOf(const CharacterData::HealthChange& change) const {
    if (change.amount > 0) return healColor;
    const Character* figure = change.data ? change.data->character() : nullptr;
    if (dynamic_cast<const PlayerCharacter*>(figure)) return hurtColor;
    if (change.critical) return criticalColor;
    switch (change.element) {
        case DamageType::Fire: return fireColor;
        case DamageType::Ice: return iceColor;
        case DamageType::Lighting: return lightingColor;
        case DamageType::Void: return voidColor;
        case DamageType::Poison: return poisonColor;
        case DamageType::Physical: break;
    }
    return damageColor;
}

void UI_DamageNumbers::Show(const CharacterData::HealthChange& change) {
    if (_texts.empty() || !change.data || change.amount == 0) return;
    Character* figure = change.data->character();
    // Slots are handed out in a ring, so the next one is always the one filled longest ago. With
    // 24 texts, slot 23 is followed by slot 0, even if its number is still rising.
    const int slot = _next;
    _next = (_next + 1) % static_cast<int>(_texts.size());
    Text* text = _texts[static_cast<size_t>(slot)].Get();
    if (!text) return;

    Number& n = _numbers[static_cast<size_t>(slot)];
    const GameObject* bar = change.data->_characterBar.Get();
    if (bar && bar->activeInHierarchy()) {
        n.follow = bar->transform();
        n.lift = Vector3::up() * barClearance;
    } else {
        n.follow = change.data->transform();
        n.lift = Vector3::up() * height;
    }
    // Set here as well as in LateUpdate, because Place below already reads it.
    n.anchor = n.follow->position() + n.lift;
    n.age = 0.0f;
    n.scale = change.critical && change.amount < 0 ? criticalScale : 1.0f;
    n.color = ColorOf(change);

    // "+12" for a heal, "12" for damage; written in place (no allocation)
    char digits[16];
    // A sign and the ten digits of a 32-bit int take 11 of the 16 chars. to_chars writes no
    // terminator, so the length comes from the end pointer.
    char* at = digits;
    if (change.amount > 0) *at++ = '+';
    const int value = change.amount > 0 ? change.amount : -change.amount;
    at = std::to_chars(at, digits + sizeof digits, value).ptr;
    text->text.assign(digits, static_cast<size_t>(at - digits));
    Place(n, *text);

    if (change.amount < 0 && figure) StartFlash(figure);
}

// Works out position, size and alpha from the number's age alone. A negative age hides the text,
// which is how LateUpdate clears a number that has run out.
void UI_DamageNumbers::Place(Number& n, Text& text) const {
    const Camera* camera = Camera::main();
    const Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    RectTransform* rt = text.rectTransform();
    if (!camera || !canvas || !rt || n.age < 0.0f) {
        text.color.a = 0.0f;
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(n.anchor);
    if (screen.z <= 0.0f) {  // behind the camera
        text.color.a = 0.0f;
        return;
    }
    const float life = std::max(lifeTime, 0.01f);
    const float f = Mathf::Clamp01(n.age / life);
    // Screen pixels are divided by this to get canvas units: at a factor of 1.5, pixel 1080
    // becomes 720. The lower limit prevents a division by zero.
    const float scaleFactor = std::max(canvas->scaleFactor(), 1e-4f);
    // numbers of one volley stand in three columns, so that they do not pile up
    const int slot = static_cast<int>(&n - _numbers.data());
    const float column = static_cast<float>(slot % 3 - 1) * kColumnStep;
    const float row = static_cast<float>(slot % 2) * kRowStep;
    // Rises fast, then slows: at half its life a number has covered 0.75 of the way, 150 of 200
    // units.
    const float eased = 1.0f - (1.0f - f) * (1.0f - f);
    rt->anchorMin = rt->anchorMax = Vector2(0.0f, 0.0f);
    rt->anchoredPosition = Vector2(screen.x / scaleFactor + column, screen.y / scaleFactor + row + rise * eased);
    float scale = n.scale;
    // A size of 1.5 starts at 2.025 and is back at 1.5 after kPopTime. Numbers of size 1 or less
    // do not pop.
    if (n.scale > 1.0f && n.age < kPopTime) scale *= Mathf::Lerp(kPopScale, 1.0f, n.age / kPopTime);
    text.transform()->SetLocalScale(Vector3(scale, scale, 1.0f));
    Color c = n.color;
    // Full alpha up to kFadeStart, then linear to zero: at 0.775 of the life half is left.
    c.a *= f < kFadeStart ? 1.0f : 1.0f - (f - kFadeStart) / (1.0f - kFadeStart);
    text.color = c;
}

void UI_DamageNumbers::LateUpdate() {
    const float dt = Time::deltaTime;
    const float life = std::max(lifeTime, 0.01f);
    for (size_t i = 0; i < _numbers.size(); ++i) {
        Number& n = _numbers[i];
        if (n.age < 0.0f) continue;
        Text* text = _texts[i].Get();
        n.age += dt;
        if (const Transform* follow = n.follow.Get()) n.anchor = follow->position() + n.lift;
        // Marked free before Place runs, so that this last call makes the text transparent.
        if (n.age >= life) n.age = -1.0f;
        if (text) Place(n, *text);
    }
    for (Flash& f : _flashes) {
        if (f.age < 0.0f) continue;
        f.age += dt;
        if (f.age >= flashTime || !f.figure) {
            EndFlash(f);
            continue;
        }
        // Falls linearly to zero. With strength 0.6, halfway through the flash k is 0.3, and an
        // emission channel of 0.5 becomes 0.65. The blend starts from the saved emission, not the
        // current one, so it does not build up from frame to frame.
        const float k = flashStrength * (1.0f - f.age / std::max(flashTime, 1e-4f));
        for (size_t i = 0; i < f.renderers.size(); ++i)
            if (MeshRenderer* r = f.renderers[i].Get()) {
                const Color& e = f.emission[i];
                r->material.emission = Color(e.r + (1.0f - e.r) * k, e.g + (1.0f - e.g) * k, e.b + (1.0f - e.b) * k, e.a);
            }
    }
}

// The loop must look through the slots for this figure before a free one is used. A second slot
// for the same figure would save the already whitened emission as the original and leave it on the
// figure afterwards.
void UI_DamageNumbers::StartFlash(Character* figure) {
    Flash* slot = nullptr;
    for (Flash& f : _flashes) {
        if (f.age >= 0.0f && f.figure.Get() == figure) {
            f.age = 0.0f;  // hit again while flashing: the flash starts over
            return;
        }
        if (!slot && f.age < 0.0f) slot = &f;
    }
    if (!slot) return;
    slot->figure = figure;
    slot->age = 0.0f;
    figure->gameObject()->GetComponentsInChildren<MeshRenderer>(slot->found);
    slot->renderers.clear();
    slot->emission.clear();
    for (MeshRenderer* r : slot->found) {
        slot->renderers.emplace_back(r);
        slot->emission.push_back(r->material.emission);
    }
    // These raw pointers are needed only while the lists are filled; the Ref copies are what later
    // frames check. Clearing keeps the capacity.
    slot->found.clear();
}

void UI_DamageNumbers::EndFlash(Flash& flash) {
    for (size_t i = 0; i < flash.renderers.size(); ++i)
        if (MeshRenderer* r = flash.renderers[i].Get()) r->material.emission = flash.emission[i];
    flash.renderers.clear();
    flash.emission.clear();
    flash.figure = Ref<Character>();
    flash.age = -1.0f;
}

// Adding the size before subtracting 1 keeps the unsigned index from wrapping when _next is 0: 0 +
// 24 - 1 gives slot 23. The result is also null once that number's life is over.
Text* UI_DamageNumbers::latest() const {
    if (_texts.empty()) return nullptr;
    const size_t last = (static_cast<size_t>(_next) + _texts.size() - 1) % _texts.size();
    return _numbers[last].age >= 0.0f ? _texts[last].Get() : nullptr;
}

// Counts by age, so a number hidden behind the camera is included.
int UI_DamageNumbers::shownCount() const {
    int count = 0;
    for (const Number& n : _numbers) count += n.age >= 0.0f ? 1 : 0;
    return count;
}

bool UI_DamageNumbers::IsFlashing(const Character* character) const {
    for (const Flash& f : _flashes)
        if (f.age >= 0.0f && f.figure.Get() == character) return true;
    return false;
}

FW_REFLECT(UI_DamageNumbers) {
    using D = UI_DamageNumbers;
    type.Field("_numberTemplate", &D::_numberTemplate)
        .Field("poolSize", &D::poolSize)
        .Field("lifeTime", &D::lifeTime)
        .Field("rise", &D::rise)
        .Field("height", &D::height)
        .Field("barClearance", &D::barClearance)
        .Field("criticalScale", &D::criticalScale)
        .Field("damageColor", &D::damageColor)
        .Field("criticalColor", &D::criticalColor)
        .Field("healColor", &D::healColor)
        .Field("hurtColor", &D::hurtColor)
        .Field("fireColor", &D::fireColor)
        .Field("iceColor", &D::iceColor)
        .Field("lightingColor", &D::lightingColor)
        .Field("voidColor", &D::voidColor)
        .Field("poisonColor", &D::poisonColor)
        .Field("flashTime", &D::flashTime)
        .Field("flashStrength", &D::flashStrength);
}
