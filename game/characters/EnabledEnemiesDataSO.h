#pragma once
#include "game/characters/EnabledObjectSetSO.h"

class Character;

/// The enemies enabled in the scene right now, one asset shared by every
/// enemy and the parts that act on all of them (levelling, the boss fight,
/// the chest's level, ricochet arrows). Enemies join when enabled and leave
/// when they die or are disabled.
class EnabledEnemiesDataSO : public EnabledObjectSetSO<Character> {
public:
    /// The sum of the members' current levels (0 for an empty set).
    int GetEnemiesLevel() const;
    /// Deactivates every member that is not a boss, from the last to the
    /// first (each leaves the set as it is switched off).
    void DisableAllNoBoss();
    /// Deactivates every member, bosses included.
    void DisableAll();

private:
    void Disable(bool bosses);
};
