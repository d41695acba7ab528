#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

/// The money counter. Its text widget comes with the UI layer; until then
/// the counter's text is kept here.
class UI_MoneyScreen : public Behaviour {
public:
    void Start() override { UpdateMoneyBar(); }
    void UpdateMoneyBar();
    /// What the counter reads.
    std::string moneyText;
};
