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
    Scene* scene = go->scene();
    auto isActive = [&] {
        return scene && scene->IsLive() && go->activeInHierarchy() && !go->_tearingDown && !_tearingDown;
    };
    if (isActive() && !_awoken) {
        _awoken = true;
        Awake();
    }
    bool active = isActive();
    bool live = active && _enabled;
    if (live != _live) {
        _live = live;
        if (live) {
            scene->AddLive(this);
            if (!_started && !_startQueued) scene->QueueStart(this);
            OnEnable();
        } else {
            if (scene) scene->RemoveLive(this);
            OnDisable();
        }
    }
    // Sequences belong to an active object; disabling the component alone
    // leaves them running.
    if (!isActive() && !_coroutineIds.empty() && scene) scene->coroutines().StopAll(this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine coroutine) {
    GameObject* go = gameObject();
    Scene* scene = go ? go->scene() : nullptr;
    if (!scene || !scene->IsLive() || !go->activeInHierarchy() || go->_tearingDown) {
        Debug::Log(Format("Coroutine couldn't be started because the game object '{0}' is inactive!",
                          go ? go->name : std::string()));
        return {};
    }
    return scene->coroutines().Start(this, std::move(coroutine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    GameObject* go = gameObject();
    if (go && go->scene()) go->scene()->coroutines().Stop(this, handle);
}

void Behaviour::StopAllCoroutines() {
    GameObject* go = gameObject();
    if (go && go->scene()) go->scene()->coroutines().StopAll(this);
}
