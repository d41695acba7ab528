/*
 * Keeps inactive projectiles in a ring queue and lends them out oldest first. Start fills the
 * pool, GetProjectile takes from the front and makes one more copy when nothing waits, and
 * ReturnProjectile puts a projectile back at the end. A second list remembers each copy, lent out
 * or not, so that ResetManager can reach those still in flight. The _queued flag on the projectile
 * mirrors its place in the ring and has to change together with it.
 */
#include "game/combat/ProjectileManager.h"

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Transform.h"
#include "game/combat/Projectile.h"

namespace {
constexpr int kMinimumPoolSize = 4;
}

ProjectileManager* ProjectileManager::Instance() { return FindInstance(_Instance); }

void ProjectileManager::Start() { SetProjectilePool(); }

void ProjectileManager::SetProjectilePool() {
    _queue.clear();
    _queueHead = 0;
    _queueCount = 0;
    _projectiles.clear();
    if (!projectileTemplate) {
        Debug::Log("ProjectileManager: no projectile template set; weapons fire nothing");
        return;
    }
    // A poolSize of 2 still makes 4 copies; 50 makes 50.
    const int count = poolSize > kMinimumPoolSize ? poolSize : kMinimumPoolSize;
    _queue.reserve(static_cast<size_t>(count));
    _projectiles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) InitProjectile(i);
}

void ProjectileManager::InitProjectile(int) {
    const Projectile* original = projectileTemplate.Get();
    if (!original) return;
    Projectile* copy = Instantiate(original, transform());
    if (!copy) return;
    copy->transform()->SetLocalPosition(Vector3::zero());
    copy->gameObject()->SetActive(false);
    copy->gameObject()->name = "Empty Projectile";
    Enqueue(copy);
    _projectiles.emplace_back(copy);
}

void ProjectileManager::Enqueue(Projectile* projectile) {
    // The ring starts with size 0, so this branch also makes its first slots before the modulo
    // below divides by the size. A full ring of 3 grows to at least 7.
    if (_queueCount == _queue.size()) {
        // Full ring: unroll it into a larger one, oldest first.
        std::vector<Ref<Projectile>> grown;
        grown.reserve(_queue.size() * 2 + 1);
        for (size_t i = 0; i < _queueCount; ++i) grown.push_back(_queue[(_queueHead + i) % _queue.size()]);
        // The slots past the live entries must exist as empty references, because the ring indexes
        // by size and not by capacity.
        grown.resize(grown.capacity());
        _queue = std::move(grown);
        _queueHead = 0;
    }
    _queue[(_queueHead + _queueCount) % _queue.size()] = projectile;
    ++_queueCount;
    projectile->_queued = true;
}

Projectile* ProjectileManager::Dequeue() {
    while (_queueCount > 0) {
        Ref<Projectile> r = _queue[_queueHead];
        _queue[_queueHead] = nullptr;
        _queueHead = (_queueHead + 1) % _queue.size();
        --_queueCount;
        // A projectile destroyed while it waited is dropped here and the loop tries the next one.
        if (Projectile* p = r.Get()) {
            p->_queued = false;
            return p;
        }
    }
    return nullptr;
}

Projectile* ProjectileManager::GetProjectile() {
    if (_queueCount == 0) {
        Debug::Log("GetProjectile > InitProjectile");
        InitProjectile(static_cast<int>(_projectiles.size()));
    }
    // Without a template InitProjectile adds nothing, so this returns null and callers must check
    // for it.
    return Dequeue();
}

void ProjectileManager::ReturnProjectile(Projectile* projectile) {
    if (!projectile) return;
    projectile->gameObject()->SetActive(false);
    projectile->transform()->SetParent(transform(), true);
    // Returning a projectile twice must not queue it twice, or two later shots would be given the
    // same object.
    if (!projectile->_queued) Enqueue(projectile);
}

void ProjectileManager::ResetManager() {
    for (size_t i = 0; i < _projectiles.size(); ++i)
        if (Projectile* p = _projectiles[i].Get()) p->Free();
}

FW_REFLECT(ProjectileManager) {
    type.Field("meteorTemplate", &ProjectileManager::meteorTemplate)
        .Field("poolSize", &ProjectileManager::poolSize)
        .Field("projectileTemplate", &ProjectileManager::projectileTemplate);
}
