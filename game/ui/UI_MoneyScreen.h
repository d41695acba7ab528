#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

/// The money counter.
class UI_MoneyScreen : public Behaviour {
public:
    Ref<Text> moneyText;

    void Start() override { UpdateMoneyBar(); }
    /// The counter reads the stored money as a plain decimal number.
    void UpdateMoneyBar();
};
