/*
 * Passes the level number to its label and progress calls on to the level bar, which does the
 * moving and the icon choice. Each call does nothing when its reference is empty, so either part
 * may be left unset.
 */
#include "game/ui/UI_GameScreen.h"

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/ui/UI_LevelProgressBar.h"

void UI_GameScreen::SetLevelNumber(int number) {
    if (Text* label = levelNumberText.Get()) label->text = Format("LEVEL {0}", number);
}

void UI_GameScreen::UpdateLevelProgress(float value) {
    if (UI_LevelProgressBar* bar = levelProgressBar.Get()) bar->UpdateLevelProgress(value);
}

void UI_GameScreen::SetLevelProgressTarget(bool isBossLevel) {
    if (UI_LevelProgressBar* bar = levelProgressBar.Get()) bar->SetTargetImage(isBossLevel);
}

FW_REFLECT(UI_GameScreen) {
    type.Field("levelNumberText", &UI_GameScreen::levelNumberText)
        .Field("levelProgressBar", &UI_GameScreen::levelProgressBar);
}
