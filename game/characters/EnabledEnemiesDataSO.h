#pragma once
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/scene/Ref.h"

class Character;

/// The set of enemy characters enabled right now, shared by every part of
/// the game that looks for enemies. Enemies add themselves when enabled and
/// remove themselves when they die or are disabled.
class EnabledEnemiesDataSO : public DataAsset {
public:
    std::vector<Ref<Character>> Items;

    void Add(Character* character);
    void Remove(Character* character);
    /// Deactivates every enabled enemy that is not a boss.
    void DisableAllNoBoss();
};
