/*
 * Follows the game's screens, polled once per frame, to time and score rounds in a three-phase
 * cycle. Play begins when the game screen is up with no start, win or lose screen showing, ends at
 * the first win or lose screen, and is reported once the start screen returns. The round's figures
 * wait in members until then. A finished line lasts for one call, so it must be read before the
 * next frame's call clears it.
 */
#include "app/RoundReport.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_UpgradeScreen.h"

namespace {
bool Shown(const Behaviour* b) { return b && b->gameObject()->activeInHierarchy(); }

float ArcherHealth() {
    const PlayerManager* manager = PlayerManager::Instance();
    const PlayerController* pc = manager ? manager->PlayerController.Get() : nullptr;
    const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
    const CharacterData* stats = archer ? archer->characterData() : nullptr;
    return stats ? stats->HealthFraction() : 0.0f;
}
}  // namespace

void RoundReport::AfterFrame(float frameTime) {
    _finished.clear();
    const GameUI* ui = GameUI::Instance();
    const GameData* data = GameData::Instance();
    // Without the UI or the data the phase and the clock stand still, and the line is already
    // cleared.
    if (!ui || !data) return;
    const bool start = Shown(ui->_startScreen.Get());
    const bool won = Shown(ui->_winScreen.Get());
    const bool lost = Shown(ui->_loseScreen.Get());
    switch (_phase) {
        case Phase::Waiting:
            if (!start && !won && !lost && Shown(ui->_gameScreen.Get())) {
                // A level other than the last one played restarts the count: levels 3, 3, 4 give
                // attempts 1, 2, 1.
                if (data->Level() != _level) _attempt = 0;
                _level = data->Level();
                ++_attempt;
                _moneyStart = data->Money();
                _seconds = 0.0;
                _phase = Phase::Playing;
            }
            break;
        case Phase::Playing:
            _seconds += frameTime;
            if (won || lost) {
                _won = won;
                // Taken on the frame the end screen appears, since the line itself is written
                // later, on the start screen.
                _health = ArcherHealth();
                _phase = Phase::Ended;
            }
            break;
        case Phase::Ended:
            if (start) {
                _lossesInARow = _won ? 0 : _lossesInARow + 1;
                const UI_UpgradeScreen* upgrade = ui->_upgradeScreen.Get();
                char line[256];
                std::snprintf(line, sizeof line,
                              "round level=%d attempt=%d result=%s seconds=%.2f health=%.3f money_start=%d "
                              "money_end=%d start_level=%d price=%d",
                              _level, _attempt, _won ? "win" : "lose", _seconds, static_cast<double>(_health),
                              _moneyStart, data->Money(), data->PlayerStartLevel(),
                              upgrade ? upgrade->startLevelUpgradePrice : 0);
                _finished = line;
                _phase = Phase::Waiting;
            }
            break;
    }
}
