#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasItems.h"
#include "engine/ui/Graphic.h"

namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

/// The live components of go that implement H (gathered first: handlers may change the object).
template <class H>
std::vector<Ref<Behaviour>> HandlersOn(const GameObject* go) {
    std::vector<Ref<Behaviour>> out;
    if (!go) return out;
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<H*>(b)) out.emplace_back(b);
    }
    return out;
}

/// Calls call on every handler of H on go; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F call) {
    auto handlers = HandlersOn<H>(go);
    for (auto& ref : handlers)
        if (Behaviour* b = ref.Get(); b && b->isActiveAndEnabled()) call(*dynamic_cast<H*>(b));
    return !handlers.empty();
}

/// The first object from go upward with a handler of H, or null.
template <class H>
GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

/// Sends H to the first object from go upward that has a handler; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
    GameObject* target = HandlerOf<H>(go);
    if (target) Execute<H>(target, call);
    return target;
}

/// The screen pixel in canvas units; false when it cannot be seen (a
/// world-space canvas edge-on, behind the camera, or no camera).
bool ScreenToCanvas(const Canvas& canvas, Vector2 screen, Vector2& out, float& distance) {
    Matrix4x4 m = canvas.canvasToWorld();
    Matrix4x4 inv = m.inverse();
    distance = 0.0f;
    if (canvas.isScreenSpace()) {
        Vector3 p = inv.MultiplyPoint(Vector3(screen.x, screen.y, 0.0f));
        out = {p.x, p.y};
        return true;
    }
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 origin = cam->transform()->position();
    Vector3 dir = cam->ScreenPointToDirection(screen);
    Vector3 normal = m.MultiplyVector(Vector3(0, 0, 1));
    float denom = Vector3::Dot(normal, dir);
    if (std::fabs(denom) < 1e-8f) return false;
    float t = Vector3::Dot(normal, m.GetPosition() - origin) / denom;
    if (t <= 0.0f) return false;
    Vector3 p = inv.MultiplyPoint(origin + dir * t);
    out = {p.x, p.y};
    distance = t;
    return true;
}

void RaycastInto(const Scene* scene, Vector2 screen, bool all, std::vector<Graphic*>& hits) {
    // kept between frames: a steady frame allocates nothing
    static std::vector<Canvas*> roots;
    static std::vector<CanvasItem> items;
    Canvas::RootsInDrawOrder(scene, roots);
    // top-most canvas first: the drawing order reversed
    for (size_t c = roots.size(); c-- > 0;) {
        Vector2 p;
        float distance = 0.0f;
        if (!ScreenToCanvas(*roots[c], screen, p, distance)) continue;
        CollectCanvasItems(*roots[c], items);
        for (size_t i = items.size(); i-- > 0;) {
            const CanvasItem& item = items[i];
            if (item.kind != CanvasItem::Kind::Draw || !item.raycastable) continue;
            if (!CanvasItemContains(items, i, p)) continue;
            hits.push_back(const_cast<Graphic*>(item.graphic));
            if (!all) return;
        }
    }
}

/// go and its parents, go first.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* es : Systems())
        if (es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _pressed = false;
    _pointer = PointerEventData{};
    _haveLastPosition = false;
}

Graphic* EventSystem::RaycastTop(const Scene* scene, Vector2 screenPoint) {
    static std::vector<Graphic*> hits;
    hits.clear();
    RaycastInto(scene, screenPoint, false, hits);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> EventSystem::RaycastAll(const Scene* scene, Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    RaycastInto(scene, screenPoint, true, hits);
    return hits;
}

bool EventSystem::IsPointerOverGameObject() const {
    Vector3 p = Input::mousePosition();
    return RaycastTop(gameObject()->scene(), {p.x, p.y}) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (_selecting || _selected.Get() == go) return;
    _selecting = true;
    GameObject* old = _selected.Get();
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    _selected = go;
    Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

void EventSystem::Update() { Process(); }

void EventSystem::Process() {
    if (current() != this) return;
    const Vector3 mp = Input::mousePosition();
    const Vector2 pos{mp.x, mp.y};
    _pointer.delta = _haveLastPosition ? pos - _lastPosition : Vector2::zero();
    _pointer.position = pos;
    _lastPosition = pos;
    _haveLastPosition = true;

    Graphic* hit = RaycastTop(gameObject()->scene(), pos);
    _pointer.pointerCurrentRaycast = hit;
    GameObject* over = hit ? hit->gameObject() : nullptr;

    // a finger arriving enters before it presses
    UpdateHover(over);
    if (Input::GetMouseButtonDown(0)) ProcessPress(over);
    if (Input::GetMouseButtonUp(0) && _pressed) ProcessRelease(over);
    if (_pressed) ProcessMove(over);
}

void EventSystem::ProcessPress(GameObject* over) {
    if (_pressed) ProcessRelease(over);  // a new press without a release between
    const Vector2 pos = _pointer.position;
    const Vector2 delta = _pointer.delta;
    Ref<Graphic> raycast = _pointer.pointerCurrentRaycast;
    _pointer = PointerEventData{};
    _pointer.position = _pointer.pressPosition = pos;
    _pointer.delta = delta;
    _pointer.pointerCurrentRaycast = raycast;
    _pointer.pointerEnter = over;
    _pointer.eligibleForClick = true;
    _pressed = true;

    // pressing anything but the selected object deselects it
    if (HandlerOf<ISelectHandler>(over) != _selected.Get()) SetSelectedGameObject(nullptr);

    PointerEventData& e = _pointer;
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (!pressed) pressed = HandlerOf<IPointerClickHandler>(over);
    _pointer.pointerPress = pressed;
    GameObject* drag = HandlerOf<IDragHandler>(over);
    _pointer.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessMove(GameObject*) {
    GameObject* drag = _pointer.pointerDrag.Get();
    if (!drag) return;
    PointerEventData& e = _pointer;
    if (!e.dragging) {
        const float threshold = pixelDragThreshold * std::max(Screen::dpiScale, 1.0f);
        if (e.useDragThreshold && (e.position - e.pressPosition).sqrMagnitude() < threshold * threshold) return;
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
        // the drag takes over: the pressed object is released without a click
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
    }
    if (e.delta.sqrMagnitude() > 0.0f)
        if (GameObject* d = e.pointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease(GameObject* over) {
    PointerEventData& e = _pointer;
    GameObject* press = e.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = HandlerOf<IPointerClickHandler>(over);
    if (press && press == clickHandler && e.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
    _pressed = false;
}

void EventSystem::UpdateHover(GameObject* over) {
    GameObject* old = _hovered.Get();
    if (old == over) return;
    std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(over);
    PointerEventData& e = _pointer;
    // objects both chains share keep the pointer
    for (GameObject* go : oldChain)
        if (std::find(newChain.begin(), newChain.end(), go) == newChain.end())
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    _hovered = over;
    e.pointerEnter = over;
    for (size_t i = newChain.size(); i-- > 0;)
        if (std::find(oldChain.begin(), oldChain.end(), newChain[i]) == oldChain.end())
            Execute<IPointerEnterHandler>(newChain[i], [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

FW_REFLECT(EventSystem) { type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }
