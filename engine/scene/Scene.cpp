#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ScratchList.h"

namespace {

Scene* g_current = nullptr;

// Numbers every hook pass of every scene (so that a behaviour moved to
// another scene is never taken for one already called).
uint64_t g_hookPass = 0;

// Fixed steps run when the accumulator is within this of a full step, so
// that 1/60 s frames give exactly one step each.
constexpr double kStepTolerance = 1e-6;

// Most steps one frame is cut into (a frame of maximumDeltaTime at a tenth
// of the default step, or a fast time scale, stays bounded).
constexpr int kMaxStepsPerFrame = 64;

// Never freed: registered from static initialisers of any order.
std::vector<void (*)()>& GameResets() {
    static auto* resets = new std::vector<void (*)()>;
    return *resets;
}

}  // namespace

bool Scene::AddGameReset(void (*reset)()) {
    if (reset) GameResets().push_back(reset);
    return true;
}

Scene::Scene(Kind kind) : _kind(kind) {
    NoteStructureChange();
    if (kind == Kind::Live) {
        g_current = this;
        Time::Reset();
        Input::Reset();
        for (auto reset : GameResets()) reset();
    }
}

Scene::~Scene() {
    NoteStructureChange();
    _tearingDown = true;
    // Roots go in reverse order; each takes its subtree with it.
    while (!_roots.empty()) TearDown(_roots.back());
    _systems.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

Scene* Scene::Detached() {
    static Scene detached(Kind::Dormant);
    return &detached;
}

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    if (parent && parent->gameObject()->scene() != this) {
        Debug::Log(Format("CreateGameObject: parent '{0}' belongs to another scene", parent->name()));
        parent = nullptr;
    }
    if (parent && parent->gameObject()->_tearingDown) {
        Debug::Log(Format("CreateGameObject: parent '{0}' is being destroyed; '{1}' is made a root instead",
                          parent->name(), name));
        parent = nullptr;
    }
    auto* go = new GameObject(this, name);
    go->transform()->Link(parent, -1);
    go->_activeInHierarchy = !parent || parent->gameObject()->activeInHierarchy();
    return go;
}

void Scene::Adopt(GameObject* root, Transform* parent, bool worldPositionStays) {
    if (!root) return;
    Transform* t = root->transform();
    if (root->_tearingDown) {
        Debug::Log(Format("Adopt: '{0}' is being destroyed and stays where it is", root->name));
        return;
    }
    if (parent && parent->gameObject()->scene() != this) parent = nullptr;
    if (parent && parent->gameObject()->_tearingDown) {
        Debug::Log(Format("Adopt: parent '{0}' is being destroyed; '{1}' is made a root instead", parent->name(),
                          root->name));
        parent = nullptr;
    }
    if (t->parent() == nullptr && root->scene() == this && !parent) return;
    // The pose may stay in world space; the scale stays local, as a copy
    // placed under a parent keeps its own size relative to it.
    t->MoveTo(parent, this, worldPositionStays && parent, false);
}

namespace {
constexpr int kHooks = 3;  // FixedUpdate, Update, LateUpdate
}  // namespace

void Scene::AddLive(Behaviour* b) {
    static_assert(kHooks == Behaviour::kHookCount);
    constexpr uint8_t bits[kHooks] = {Behaviour::kHookFixedUpdate, Behaviour::kHookUpdate, Behaviour::kHookLateUpdate};
    for (int h = 0; h < kHooks; ++h) {
        if (!(b->_hooks & bits[h])) continue;
        b->_hookIndex[h] = static_cast<int>(_hookLists[h].items.size());
        _hookLists[h].items.push_back(b);
    }
    ++_liveCount;
}

void Scene::RemoveLive(Behaviour* b) {
    for (int h = 0; h < kHooks; ++h) {
        auto& list = _hookLists[h];
        int i = b->_hookIndex[h];
        if (i >= 0 && static_cast<size_t>(i) < list.items.size() && list.items[i] == b) {
            list.items[i] = nullptr;
            list.holes = true;
        }
        b->_hookIndex[h] = -1;
    }
    --_liveCount;
}

void Scene::CompactHookLists() {
    for (int h = 0; h < kHooks; ++h) {
        auto& list = _hookLists[h];
        if (!list.holes) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.items.size(); ++r) {
            if (Behaviour* b = list.items[r]) {
                b->_hookIndex[h] = static_cast<int>(w);
                list.items[w++] = b;
            }
        }
        list.items.resize(w);
        list.holes = false;
    }
}

template <class Call>
void Scene::RunHook(int h, Call call) {
    auto& list = _hookLists[h];
    // By index: hooks may make behaviours live (appended, not yet started).
    // One switched off and on again during the pass is appended as well;
    // the pass number keeps it from a second call.
    const uint64_t pass = ++g_hookPass;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (!b || !b->_started || b->_hookPass == pass) continue;
        b->_hookPass = pass;
        call(b);
    }
}

void Scene::QueueStart(Behaviour* b) {
    if (b->_startQueuedIn == this) return;
    b->_startQueuedIn = this;
    _startQueue.push_back(b->GetInstanceID());
}

void Scene::RunStarts() {
    // A Start may create objects whose Start then runs in the same pass.
    while (!_startQueue.empty()) {
        ScratchList<ObjectId> batchList;
        std::vector<ObjectId>& batch = *batchList;
        batch.swap(_startQueue);
        for (ObjectId id : batch) {
            auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(id));
            if (!b || b->_startQueuedIn != this) continue;  // gone, or queued in another scene since
            b->_startQueuedIn = nullptr;
            if (b->_liveScene != this || b->_started) continue;  // queued again when enabled
            b->_started = true;
            b->Start();
        }
    }
}

void Scene::Step(float unscaledDeltaTime) {
    if (!IsLive()) return;
    const float scaled = std::min(unscaledDeltaTime, Time::maximumDeltaTime) * Time::timeScale;
    // The nearest whole number of steps of maximumStepTime (a frame up to 1.5
    // times it stays one step), so that frames of 1/15 or 1/4 s run as the
    // very steps of 1/60 s frames.
    int steps = 1;
    if (Time::maximumStepTime > 0.0f && scaled > Time::maximumStepTime)
        steps = std::clamp(static_cast<int>(std::lround(scaled / Time::maximumStepTime)), 1, kMaxStepsPerFrame);
    const float unscaledStep = unscaledDeltaTime / static_cast<float>(steps);
    const float scaledStep = scaled / static_cast<float>(steps);
    for (int i = 0; i < steps && IsLive(); ++i) StepOnce(unscaledStep, scaledStep);
}

void Scene::StepOnce(float unscaledDeltaTime, float scaled) {
    g_current = this;
    Input::BeginFrame();

    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDeltaTime;
    Time::unscaledTimeAsDouble += unscaledDeltaTime;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::deltaTime = scaled;
    Time::timeAsDouble += scaled;
    Time::time = static_cast<float>(Time::timeAsDouble);

    RunStarts();

    _fixedAccumulator += scaled;
    const double fixed = Time::fixedDeltaTime;
    if (fixed > 0.0) {
        while (_fixedAccumulator + kStepTolerance >= fixed) {
            _fixedAccumulator -= fixed;
            Time::deltaTime = Time::fixedDeltaTime;
            Time::inFixedTimeStep = true;
            RunHook(0, [](Behaviour* b) { b->FixedUpdate(); });
            // By index: a system may add another (the first collider of a scene makes its physics).
            for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->FixedStep(Time::fixedDeltaTime);
            Time::inFixedTimeStep = false;
        }
        if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;
    }
    Time::deltaTime = scaled;

    RunHook(1, [](Behaviour* b) { b->Update(); });
    _coroutines.ResumeAll();
    RunHook(2, [](Behaviour* b) { b->LateUpdate(); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->EndOfFrame();

    ProcessDestroys();
    CompactHookLists();
}

void Scene::QueueDestroy(Object* object, float delay) {
    if (delay > 0.0f) {
        _delayedDestroys.push_back({object->GetInstanceID(), Time::timeAsDouble + delay});
        return;
    }
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    NoteStructureChange();
    if (auto* go = dynamic_cast<GameObject*>(object)) go->PassDestroyMark();
    _destroyQueue.push_back(object->GetInstanceID());
}

void Scene::ProcessDestroys() {
    if (!_delayedDestroys.empty()) {
        ScratchList<Delayed> keepList;
        std::vector<Delayed>& keep = *keepList;
        for (const Delayed& d : _delayedDestroys) {
            if (d.time <= Time::timeAsDouble + 1e-5) {
                if (Object* o = ObjectTable::Resolve(d.id)) QueueDestroy(o, 0.0f);
            } else {
                keep.push_back(d);
            }
        }
        _delayedDestroys.swap(keep);
    }
    // OnDestroy may destroy more; those go in the same frame.
    while (!_destroyQueue.empty()) {
        ScratchList<ObjectId> batchList;
        std::vector<ObjectId>& batch = *batchList;
        batch.swap(_destroyQueue);
        for (ObjectId id : batch) {
            Object* o = ObjectTable::Resolve(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                TearDown(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                TearDown(c);
        }
    }
}

void Scene::TearDown(GameObject* root) {
    // Already inside a teardown (its own or an ancestor's, from a hook of
    // that teardown): it goes when that one finishes.
    if (root->_tearingDown) return;
    // Mark the subtree, let every live behaviour see OnDisable, then every
    // behaviour that woke see OnDestroy, then free it all. Marked objects
    // do not move, and nothing moves under them, so the subtree freed is
    // the one that saw the hooks.
    root->_destroyRequested = true;
    root->PassDestroyMark();
    ScratchList<GameObject*> allList, stackList;
    ScratchList<ObjectId> behaviourList;
    std::vector<GameObject*>& all = *allList;
    std::vector<GameObject*>& stack = *stackList;
    std::vector<ObjectId>& behaviours = *behaviourList;
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->_tearingDown = true;
        all.push_back(go);
        for (Transform* kid : go->transform()->children()) stack.push_back(kid->gameObject());
    }
    for (GameObject* go : all)
        for (auto& c : go->components())
            if (dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(c->GetInstanceID());
    ObjectId rootId = root->GetInstanceID();
    for (ObjectId id : behaviours)
        if (auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(id))) b->SyncState();
    for (ObjectId id : behaviours)
        if (auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(id)))
            if (b->_awoken) {
                b->_awoken = false;
                b->OnDestroy();
            }
    if (!ObjectTable::Resolve(rootId)) return;  // a hook destroyed it already
    root->transform()->Unlink();
    delete root;
}

void Scene::TearDown(Component* component) {
    GameObject* go = component->gameObject();
    if (component == go->transform()) return;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        ObjectId id = b->GetInstanceID();
        b->_tearingDown = true;
        b->SyncState();
        if (!ObjectTable::Resolve(id)) return;
        if (b->_awoken) {
            b->_awoken = false;
            b->OnDestroy();
        }
        if (!ObjectTable::Resolve(id)) return;
    }
    auto& list = go->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    NoteStructureChange();
    if (auto* b = dynamic_cast<Behaviour*>(component); b && b->_hearsTriggers) --go->_triggerHearers;
    list.erase(it);
}
