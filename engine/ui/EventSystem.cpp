#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScratchList.h"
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

/// Every component of go that implements H, live or not (gathered first).
template <class H>
std::vector<Ref<Behaviour>> AllHandlersOn(const GameObject* go) {
    std::vector<Ref<Behaviour>> out;
    if (!go) return out;
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && dynamic_cast<H*>(b)) out.emplace_back(b);
    }
    return out;
}

/// True while go can still take events: active in its hierarchy and not marked for destruction.
bool Reachable(const GameObject* go) { return go && go->activeInHierarchy() && !go->IsDestroyRequested(); }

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

/// Sends H to the first object from go upward that has a handler; returns
/// that object (null when none, or when its handler destroyed it).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
    Ref<GameObject> target = HandlerOf<H>(go);
    if (target) Execute<H>(target.Get(), call);
    return target.Get();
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
    ScratchList<Canvas*> rootList;
    ScratchList<CanvasItem> itemList;
    std::vector<Canvas*>& roots = *rootList;
    std::vector<CanvasItem>& items = *itemList;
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

/// go and its parents, go first (held by Ref: the handlers called along it may destroy any of them).
std::vector<Ref<GameObject>> Chain(GameObject* go) {
    std::vector<Ref<GameObject>> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.emplace_back(t->gameObject());
    return out;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& go) {
    return std::find(chain.begin(), chain.end(), go) != chain.end();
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
    // a press it follows ends without a click: the pressed widget must not
    // stay pressed, nor a held stick keep steering (a scene going away tells nobody)
    const Scene* scene = gameObject()->scene();
    if (_pressed && !(scene && scene->IsBeingDestroyed())) {
        PointerEventData e = _pointer;
        e.eligibleForClick = false;
        _pointer.pointerPress = nullptr;
        _pointer.pointerDrag = nullptr;
        _pressed = false;
        Execute<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    _pressed = false;
    _pointer = PointerEventData{};
    _haveLastPosition = false;
    _restingOver = nullptr;
}

Graphic* EventSystem::RaycastTop(const Scene* scene, Vector2 screenPoint) {
    ScratchList<Graphic*> hitList;
    RaycastInto(scene, screenPoint, false, *hitList);
    return hitList->empty() ? nullptr : hitList->front();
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
    Ref<GameObject> next = go;  // the deselect handlers may destroy it
    GameObject* old = _selected.Get();
    _selected = nullptr;
    SendDeselect(old);
    _selected = next.Get();
    Execute<ISelectHandler>(_selected.Get(), [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

void EventSystem::SendDeselect(GameObject* go) {
    // an object that lost its selection by going away is no longer live: its
    // handlers still hear of it, so that they can put back their look
    for (auto& ref : AllHandlersOn<IDeselectHandler>(go))
        if (Behaviour* b = ref.Get()) dynamic_cast<IDeselectHandler*>(b)->OnDeselect();
}

void EventSystem::Forget(GameObject* go) {
    if (!go) return;
    std::vector<Ref<EventSystem>> systems(Systems().begin(), Systems().end());
    for (const Ref<EventSystem>& ref : systems) {
        EventSystem* es = ref.Get();
        if (!es) continue;
        es->DropPressOf(go);
        if (es->_selected.Get() != go || es->_selecting) continue;
        // a scene going away as a whole tells nobody
        const Scene* scene = es->gameObject()->scene();
        if (scene && scene->IsBeingDestroyed()) es->_selected = nullptr;
        else es->SetSelectedGameObject(nullptr);
    }
}

void EventSystem::DropPressOf(const GameObject* go) {
    if (!_pressed || !go) return;
    if (_pointer.pointerPress.Get() == go) {
        _pointer.pointerPress = nullptr;
        _pointer.eligibleForClick = false;
    }
    if (_pointer.pointerDrag.Get() == go) {
        _pointer.pointerDrag = nullptr;
        _pointer.dragging = false;
    }
}

void EventSystem::DropLostTargets() {
    if (GameObject* s = _selected.Get(); s && !Reachable(s)) SetSelectedGameObject(nullptr);
    else if (!s) _selected = nullptr;  // freed: nothing is left to tell
    // a press or drag whose object went away ends for it, even if the object
    // came back: no click, no more drag events
    if (GameObject* p = _pointer.pointerPress.Get(); p && !Reachable(p)) DropPressOf(p);
    if (GameObject* d = _pointer.pointerDrag.Get(); d && !Reachable(d)) DropPressOf(d);
}

void EventSystem::Update() { Process(); }

void EventSystem::Process() {
    if (current() != this) return;
    DropLostTargets();
    const Vector3 mp = Input::mousePosition();
    const Vector2 pos{mp.x, mp.y};
    const bool moved = !_haveLastPosition || pos.x != _lastPosition.x || pos.y != _lastPosition.y;
    _pointer.delta = _haveLastPosition ? pos - _lastPosition : Vector2::zero();
    _pointer.position = pos;
    _lastPosition = pos;
    _haveLastPosition = true;

    // The UI is searched only while a finger is on the screen, lands or
    // lifts, or the pointer moves: a pointer at rest keeps what it was over
    // (until that goes away), which is all a phone's idle frames need.
    const bool active = _pressed || Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) ||
                        Input::GetMouseButtonUp(0);
    Graphic* hit = nullptr;
    if (active || moved) {
        hit = RaycastTop(gameObject()->scene(), pos);
        _restingOver = hit;
    } else if (Graphic* kept = _restingOver.Get(); kept && kept->raycastTarget && kept->isActiveAndEnabled() &&
                                                   Reachable(kept->gameObject())) {
        hit = kept;
    }
    _pointer.pointerCurrentRaycast = hit;
    // every handler below may destroy what the pointer is over
    Ref<GameObject> over = hit ? hit->gameObject() : nullptr;

    // a finger arriving enters before it presses
    UpdateHover(over.Get());
    if (Input::GetMouseButtonDown(0)) ProcessPress(over);
    if (Input::GetMouseButtonUp(0) && _pressed) ProcessRelease(over);
    if (_pressed) ProcessMove();
}

void EventSystem::ProcessPress(const Ref<GameObject>& over) {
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
    if (HandlerOf<ISelectHandler>(over.Get()) != _selected.Get()) SetSelectedGameObject(nullptr);

    PointerEventData& e = _pointer;
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (!pressed) pressed = HandlerOf<IPointerClickHandler>(over.Get());
    _pointer.pointerPress = pressed;
    GameObject* drag = HandlerOf<IDragHandler>(over.Get());
    _pointer.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessMove() {
    GameObject* drag = _pointer.pointerDrag.Get();
    if (!drag) return;
    PointerEventData& e = _pointer;
    if (!e.dragging) {
        const float threshold = pixelDragThreshold * std::max(Screen::dpiScale, 1.0f);
        if (e.useDragThreshold && (e.position - e.pressPosition).sqrMagnitude() < threshold * threshold) return;
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (GameObject* press = e.pointerPress.Get(); press && press != e.pointerDrag.Get()) {
        // the drag takes over: the pressed object is released without a click
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
    }
    if (e.delta.sqrMagnitude() > 0.0f)
        if (GameObject* d = e.pointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease(const Ref<GameObject>& over) {
    // the press ends before any handler runs, so that one that presses,
    // selects or hides things from here finds no press left; the handlers
    // get the press as it was
    PointerEventData e = _pointer;
    _pointer.pointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
    _pointer.dragging = false;
    _pointer.eligibleForClick = false;
    _pressed = false;
    Execute<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* press = e.pointerPress.Get();
    if (e.eligibleForClick && press && press == HandlerOf<IPointerClickHandler>(over.Get()))
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::UpdateHover(GameObject* over) {
    GameObject* old = _hovered.Get();
    if (old == over) return;
    const std::vector<Ref<GameObject>> oldChain = Chain(old), newChain = Chain(over);
    PointerEventData& e = _pointer;
    _hovered = over;
    e.pointerEnter = over;
    // objects both chains share keep the pointer
    for (const Ref<GameObject>& go : oldChain)
        if (go && !Contains(newChain, go))
            Execute<IPointerExitHandler>(go.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (size_t i = newChain.size(); i-- > 0;)
        if (newChain[i] && !Contains(oldChain, newChain[i]))
            Execute<IPointerEnterHandler>(newChain[i].Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

FW_REFLECT(EventSystem) { type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }
