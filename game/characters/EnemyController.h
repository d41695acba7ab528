#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class EnemyCharacter;
class GameObject;

/// A spawner point of a level: before its first frame it creates its enemy
/// from a template, as its child at its place, and hides the dummy figure
/// shown while the level is authored.
class EnemyController : public Behaviour {
public:
    /// The enemy to create; its root carries an EnemyCharacter.
    Ref<GameObject> characterTemplate;
    /// The enemy created.
    Ref<EnemyCharacter> character;
    /// The dummy figure shown while authoring, hidden once the enemy exists.
    Ref<GameObject> dummy;

    /// Copies the template (enabled at once, at the template's own place),
    /// makes it a child at local zero and hides the dummy figure.
    void SpawnCharacter();

    void Start() override;
};
