#include "game/ui/UI_GameScreen.h"

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"

void UI_GameScreen::SetLevelNumber(int number) { levelNumberText = Format("LEVEL {0}", number); }

FW_REFLECT(UI_GameScreen) {}
