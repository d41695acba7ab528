#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

/// The money counter: keeps the text the counter shows.
class UI_MoneyScreen : public Behaviour {
public:
    void Start() override { UpdateMoneyBar(); }
    void UpdateMoneyBar();
    /// What the counter reads.
    std::string moneyText;
};
