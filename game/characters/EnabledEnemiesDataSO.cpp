#include "game/characters/EnabledEnemiesDataSO.h"

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/characters/Character.h"
#include "game/combat/CharacterData.h"

int EnabledEnemiesDataSO::GetEnemiesLevel() const {
    int sum = 0;
    for (const Ref<Character>& r : Items)
        if (const Character* c = r.Get())
            if (const CharacterData* data = c->characterData()) sum = Mathf::AddSaturated(sum, data->level);
    return sum;
}

void EnabledEnemiesDataSO::DisableAllNoBoss() { Disable(false); }

void EnabledEnemiesDataSO::DisableAll() { Disable(true); }

void EnabledEnemiesDataSO::Disable(bool bosses) {
    // Switching a member off removes it (and may remove others through
    // their handlers), so the index is checked against the size each time.
    for (size_t i = Items.size(); i-- > 0;) {
        if (i >= Items.size()) continue;
        Character* c = Items[i].Get();
        if (c && (bosses || !c->isBoss)) c->gameObject()->SetActive(false);
    }
}

// Items is filled at run time only.
FW_REFLECT(EnabledEnemiesDataSO) {}
