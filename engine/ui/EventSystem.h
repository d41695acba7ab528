#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

class Graphic;
class Scene;

/// Routes the primary pointer (engine/input Input) to the UI: each frame,
/// in its Update, it finds the top-most raycast-target graphic under the
/// pointer (screen-space canvases over world-space ones, then drawing
/// order) and sends enter/exit, down, potential drag, begin drag, drag,
/// end drag, up and click to the handlers of that object or its parents
/// (see PointerEvents.h). It keeps the selected object: pressing a
/// selectable selects it, pressing anything else deselects it. A selected
/// object that is deactivated or destroyed (or whose Selectable is
/// disabled) is deselected: its deselect handlers are called even though
/// they are no longer live. A press or drag whose object goes away ends for
/// it (no click, no more drag events). A scene needs one EventSystem object;
/// with several, the first enabled one works.
class EventSystem : public Behaviour {
public:
    /// How far the pointer must move before a drag begins, in window units
    /// (pixels divided by Screen::dpiScale).
    float pixelDragThreshold = 10.0f;

    /// The working event system, or null.
    static EventSystem* current();

    /// The selected object (null when none).
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    /// Selects go (null: nothing): the old one gets OnDeselect, the new one OnSelect.
    void SetSelectedGameObject(GameObject* go);
    /// go stops being the selected object (with its deselect events) and the
    /// press and drag of every event system, at once; Selectable calls it
    /// when it is disabled.
    static void Forget(GameObject* go);
    /// True when the pointer is over a raycast-target graphic.
    bool IsPointerOverGameObject() const;
    /// The press being followed (position and targets); valid while pressed.
    const PointerEventData& pointerEventData() const { return _pointer; }
    bool pointerPressed() const { return _pressed; }

    /// The top-most raycast-target graphic of scene under the screen pixel, or null.
    static Graphic* RaycastTop(const Scene* scene, Vector2 screenPoint);
    /// Every raycast-target graphic of scene under the pixel, top-most first.
    static std::vector<Graphic*> RaycastAll(const Scene* scene, Vector2 screenPoint);

    /// Runs one frame of pointer routing (what Update does).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPress(const Ref<GameObject>& over);
    void ProcessMove();
    void ProcessRelease(const Ref<GameObject>& over);
    void UpdateHover(GameObject* over);
    /// OnDeselect on every deselect handler of go, live or not.
    static void SendDeselect(GameObject* go);
    /// Ends the press and drag of go (when it has them) without a click.
    void DropPressOf(const GameObject* go);
    /// Drops the selection, press and drag whose objects went away.
    void DropLostTargets();

    PointerEventData _pointer;
    bool _pressed = false;
    Ref<GameObject> _selected;
    Ref<GameObject> _hovered;
    /// What the last search found, kept while the pointer rests.
    Ref<Graphic> _restingOver;
    Vector2 _lastPosition;
    bool _haveLastPosition = false;
    bool _selecting = false;
};
