/*
 * Puts a spawner's enemy into the level when Start runs, by copying the template, placing the copy
 * and keeping a reference to its EnemyCharacter.
 */
#include "game/characters/EnemyController.h"

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/EnemyCharacter.h"

void EnemyController::Start() { SpawnCharacter(); }

void EnemyController::SpawnCharacter() {
    const GameObject* tmpl = characterTemplate.Get();
    if (!tmpl) {
        Debug::Log("EnemyController '" + gameObject()->name + "': no character template to spawn");
        return;
    }
    GameObject* copy = Instantiate(tmpl);
    if (!copy) return;
    copy->transform()->SetParent(transform(), true);
    // Only the position is reset here; rotation and scale stay as SetParent left them.
    copy->transform()->SetLocalPosition(Vector3::zero());
    character = copy->GetComponent<EnemyCharacter>();
    // Reached only after a copy was made, so a failed spawn leaves the dummy figure showing.
    if (GameObject* shown = dummy.Get()) shown->SetActive(false);
}

FW_REFLECT(EnemyController) {
    type.Field("characterTemplate", &EnemyController::characterTemplate)
        .Field("character", &EnemyController::character)
        .Field("dummy", &EnemyController::dummy);
}
