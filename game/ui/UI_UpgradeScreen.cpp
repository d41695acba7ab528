/*
 * Prices one more start level and sells it. UpdateUpgradeButtons derives the price and its label
 * from GameData, and OnLevelUpgrade compares the money with that same field before charging. The
 * money goes down first, then the level goes up through PlayerManager, and the price is worked out
 * again last.
 */
#include "game/ui/UI_UpgradeScreen.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/ui/GameUI.h"

void UI_UpgradeScreen::UpdateUpgradeButtons() {
    GameData* data = GameData::Instance();
    // At start level 3 the price is 3 * 10 = 30; without GameData the level counts as 1, giving
    // 10.
    startLevelUpgradePrice = (data ? data->PlayerStartLevel() : 1) * kPricePerLevel;
    if (Text* price = levelUpgradePrice.Get()) price->text = std::to_string(startLevelUpgradePrice);
}

void UI_UpgradeScreen::OnLevelUpgrade() {
    // the start level may have changed since the price was shown (a reset of
    // the progress, the tuning panel): charge what the stored level costs now
    UpdateUpgradeButtons();
    GameData* data = GameData::Instance();
    // Money equal to the price is enough: 30 against 30 buys and leaves 0.
    if (!data || data->Money() < startLevelUpgradePrice) return;
    data->SetMoney(Mathf::SubtractSaturated(data->Money(), startLevelUpgradePrice));
    if (GameUI* ui = GameUI::Instance()) ui->UpdateMoneyScreen();
    if (PlayerManager* pm = PlayerManager::Instance()) pm->IncreasePlayerStartLevel(1);
    UpdateUpgradeButtons();
}

FW_REFLECT(UI_UpgradeScreen) {
    type.Field("levelUpgradeButton", &UI_UpgradeScreen::levelUpgradeButton)
        .Field("levelUpgradeText", &UI_UpgradeScreen::levelUpgradeText)
        .Field("levelUpgradePrice", &UI_UpgradeScreen::levelUpgradePrice)
        .Field("startLevelUpgradePrice", &UI_UpgradeScreen::startLevelUpgradePrice)
        .Method("OnLevelUpgrade", &UI_UpgradeScreen::OnLevelUpgrade)
        .Method("UpdateUpgradeButtons", &UI_UpgradeScreen::UpdateUpgradeButtons);
}
