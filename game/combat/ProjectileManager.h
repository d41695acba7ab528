#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Projectile;

/// The pool of every projectile in the game (the archer's arrows, enemy
/// arrows and bolts). It is filled before the first frame with
/// max(4, poolSize) copies of the template and grows by one whenever it runs
/// dry; projectiles are never destroyed during play.
class ProjectileManager : public Behaviour {
public:
    static ProjectileManager* Instance();

    /// The meteor of the boss's meteor ability (not used by the pool).
    Ref<GameObject> meteorTemplate;
    /// Projectiles made at start (at least 4 are made).
    int poolSize = 50;
    Ref<Projectile> projectileTemplate;

    void Start() override;

    /// The oldest projectile of the queue, still inactive (Init launches
    /// it); a new one when the queue is empty. Null only without a template.
    Projectile* GetProjectile();
    /// Deactivates projectile, puts it back under the manager (keeping its
    /// world placement) and queues it unless it is queued already.
    void ReturnProjectile(Projectile* projectile);
    /// Frees every projectile the pool ever made.
    void ResetManager();

    /// Every projectile made by the pool.
    const std::vector<Ref<Projectile>>& projectiles() const { return _projectiles; }
    /// Projectiles waiting in the queue.
    int queuedCount() const { return static_cast<int>(_queueCount); }

private:
    static inline Ref<ProjectileManager> _Instance;

    void SetProjectilePool();
    void InitProjectile(int index);
    void Enqueue(Projectile* projectile);
    Projectile* Dequeue();

    // First in, first out, as a ring over one vector so that the steady
    // back and forth of play allocates nothing.
    std::vector<Ref<Projectile>> _queue;
    size_t _queueHead = 0;
    size_t _queueCount = 0;
    std::vector<Ref<Projectile>> _projectiles;
};
