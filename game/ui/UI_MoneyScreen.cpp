/*
 * Copies GameData's money into the label at Start and on request; nothing here watches the amount,
 * so call UpdateMoneyBar after changes.
 */
#include "game/ui/UI_MoneyScreen.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"

void UI_MoneyScreen::UpdateMoneyBar() {
    Text* label = moneyText.Get();
    if (!label) return;
    GameData* data = GameData::Instance();
    // Shows 0 without a GameData.
    label->text = std::to_string(data ? data->Money() : 0);
}

FW_REFLECT(UI_MoneyScreen) {
    type.Field("moneyText", &UI_MoneyScreen::moneyText).Method("UpdateMoneyBar", &UI_MoneyScreen::UpdateMoneyBar);
}
