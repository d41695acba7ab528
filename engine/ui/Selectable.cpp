/*
 * Tracks whether a widget is hovered, pressed or selected and fades its graphic's tint to match.
 * Pointer and selection handlers only set flags and call ApplyState, which derives one state from
 * them and sets a target tint; Update then moves the graphic towards it in unscaled time. Update
 * also re-derives the state each frame, so a change of interactability needs no notification.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        // A disabled group neither blocks interaction nor stops the walk.
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        // Tested after the group's own flag, so a group that ignores its parents can still block
        // what is below it.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

// The order of the tests is the priority: a pressed widget stays Pressed when the pointer slides
// off, and a selected one shows Selected even while hovered.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_isPointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    _isPointerDown = true;
    ApplyState(false);
}

// Clears the flag without asking IsInteractable, so a widget disabled during the press does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    _isPointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _isPointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _isPointerInside = false;
    ApplyState(false);
}

void Selectable::OnSelect() {
    _hasSelection = true;
    ApplyState(false);
    onSelect.Invoke();
}

void Selectable::OnDeselect() {
    _hasSelection = false;
    ApplyState(false);
    onDeselect.Invoke();
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise the one on the same object is used.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // a hidden button is no longer selected (a later press selects it anew) nor pressed
    EventSystem::Forget(gameObject());
    _isPointerInside = _isPointerDown = _hasSelection = false;
    // Hands the graphic back untinted; clearing _tintInit makes the next ApplyState set its tint
    // at once instead of fading from a stale one.
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic.Get()) g->SetRendererColor(Color::white());
    _tintInit = false;
}

void Selectable::ApplyState(bool instant) {
    if (transition != Transition::ColorTint) return;
    Color tint;
    switch (currentSelectionState()) {
        case SelectionState::Normal: tint = colors.normalColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Selected: tint = colors.selectedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    tint = tint * colors.colorMultiplier;
    if (instant || !_tintInit || colors.fadeDuration <= 0.0f) {
        _tintFrom = _tintTo = tint;
        // Marks the fade as finished so that Update leaves the tint alone.
        _tintTime = colors.fadeDuration;
        _tintInit = true;
        if (Graphic* g = targetGraphic.Get()) g->SetRendererColor(tint);
        return;
    }
    // Update calls this every frame; without this test the fade would restart each time and never
    // progress.
    if (tint == _tintTo) return;
    Graphic* g = targetGraphic.Get();
    // Starts from the colour shown now, so a fade interrupted halfway turns towards the new tint
    // without a jump.
    _tintFrom = g ? g->rendererColor() : _tintTo;
    _tintTo = tint;
    _tintTime = 0.0f;
}

void Selectable::Update() {
    // interactable may have been switched by code or by a canvas group
    ApplyState(false);
    if (transition != Transition::ColorTint || _tintTime >= colors.fadeDuration) return;
    _tintTime += Time::unscaledDeltaTime;
    // With a duration of 0.1 s, 0.025 s into the fade gives t = 0.25, a quarter of the way to
    // _tintTo.
    float t = colors.fadeDuration > 0.0f ? std::clamp(_tintTime / colors.fadeDuration, 0.0f, 1.0f) : 1.0f;
    if (Graphic* g = targetGraphic.Get()) g->SetRendererColor(Color::Lerp(_tintFrom, _tintTo, t));
}

FW_REFLECT(ColorBlock) {
    type.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}
FW_REFLECT_ENUM(Selectable::Transition) {
    type.Value("None", Selectable::Transition::None).Value("ColorTint", Selectable::Transition::ColorTint);
}
// The pointer flags and the fade's progress are not registered; they are runtime state only.
FW_REFLECT(Selectable) {
    type.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}
