#include "engine/scene/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    SyncState();
}

void Behaviour::SyncState() {
    GameObject* go = gameObject();
    if (!go) return;
    // Any hook below may destroy this behaviour (with its object, a parent
    // or the whole root): after each one, stop unless it is still there.
    const ObjectId self = GetInstanceID();
    auto gone = [self] { return ObjectTable::Resolve(self) == nullptr; };
    auto isActive = [&] {
        Scene* scene = go->scene();
        return scene && scene->IsLive() && !scene->_tearingDown && go->activeInHierarchy() && !go->_tearingDown &&
               !_tearingDown;
    };
    if (isActive() && !_awoken) {
        _awoken = true;
        Awake();
        if (gone()) return;
    }
    // Sequences run in the scheduler of the scene they started in; a move to
    // another scene ends them, as deactivation does.
    if (!_coroutineIds.empty() && _coroutineScene != go->scene()) _coroutineScene->coroutines().StopAll(this);
    // Off in the scene it is live in when it should not be live, or when its
    // object went to another scene (where it comes on again below).
    if (_live && (!isActive() || !_enabled || _liveScene != go->scene())) {
        Scene* was = _liveScene;
        _live = false;
        _liveScene = nullptr;
        was->RemoveLive(this);
        OnDisable();
        if (gone()) return;
    }
    if (!_live && isActive() && _enabled) {
        Scene* scene = go->scene();
        _live = true;
        _liveScene = scene;
        scene->AddLive(this);
        if (!_started) scene->QueueStart(this);
        OnEnable();
        if (gone()) return;
    }
    // Sequences belong to an active object; disabling the component alone
    // leaves them running.
    if (!isActive() && !_coroutineIds.empty()) _coroutineScene->coroutines().StopAll(this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine coroutine) {
    GameObject* go = gameObject();
    Scene* scene = go ? go->scene() : nullptr;
    if (!scene || !scene->IsLive() || !go->activeInHierarchy() || go->_tearingDown) {
        Debug::Log(Format("Coroutine couldn't be started because the game object '{0}' is inactive!",
                          go ? go->name : std::string()));
        return {};
    }
    _coroutineScene = scene;
    return scene->coroutines().Start(this, std::move(coroutine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (!_coroutineIds.empty()) _coroutineScene->coroutines().Stop(this, handle);
}

void Behaviour::StopAllCoroutines() {
    if (!_coroutineIds.empty()) _coroutineScene->coroutines().StopAll(this);
}
