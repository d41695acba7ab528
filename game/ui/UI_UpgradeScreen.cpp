#include "game/ui/UI_UpgradeScreen.h"

#include "engine/data/Reflect.h"

FW_REFLECT(UI_UpgradeScreen) { type.Field("startLevelUpgradePrice", &UI_UpgradeScreen::startLevelUpgradePrice); }
