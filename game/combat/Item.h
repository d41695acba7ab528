#pragma once
#include "engine/scene/Behaviour.h"

class Character;

/// Something a figure holds (the base of weapons).
class Item : public Behaviour {
public:
    virtual void UsedBy(Character* character) = 0;
    virtual void EquipedBy(Character* character) = 0;
};
