#include "game/characters/EnabledEnemiesDataSO.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/characters/Character.h"

void EnabledEnemiesDataSO::Add(Character* character) {
    if (!character) return;
    for (auto& r : Items)
        if (r.Get() == character) return;
    Items.emplace_back(character);
}

void EnabledEnemiesDataSO::Remove(Character* character) {
    Items.erase(std::remove_if(Items.begin(), Items.end(), [&](const Ref<Character>& r) { return r.Get() == character || !r; }),
                Items.end());
}

void EnabledEnemiesDataSO::DisableAllNoBoss() {
    // Deactivation makes enemies remove themselves: work on a copy.
    auto copy = Items;
    for (auto& r : copy)
        if (Character* c = r.Get(); c && !c->isBoss) c->gameObject()->SetActive(false);
}

// Items is filled at run time only.
FW_REFLECT(EnabledEnemiesDataSO) {}
