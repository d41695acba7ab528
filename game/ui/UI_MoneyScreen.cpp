#include "game/ui/UI_MoneyScreen.h"

#include "engine/data/Reflect.h"
#include "game/core/GameData.h"

void UI_MoneyScreen::UpdateMoneyBar() {
    GameData* data = GameData::Instance();
    moneyText = std::to_string(data ? data->Money() : 0);
}

FW_REFLECT(UI_MoneyScreen) { type.Method("UpdateMoneyBar", &UI_MoneyScreen::UpdateMoneyBar); }
