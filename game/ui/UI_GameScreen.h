#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Character;
class GameObject;
class Image;
class Text;
class UI_LevelProgressBar;

/// The panel shown while playing: the level number and the progress bar;
/// during a boss battle the boss's bar (name, level, health) takes the
/// progress bar's place, which would only stay full there.
class UI_GameScreen : public Behaviour {
public:
    Ref<Text> levelNumberText;
    Ref<UI_LevelProgressBar> levelProgressBar;
    /// The boss's bar: shown instead of the progress bar while a boss is set.
    Ref<GameObject> bossBar;
    /// "{name}  LVL {level}": the boss's object name, underscores as spaces, in capitals.
    Ref<Text> bossNameText;
    /// The health left as a whole number.
    Ref<Text> bossHealthText;
    /// A filled image whose amount is the boss's health fraction.
    Ref<Image> bossHealthFill;
    /// Seconds the fill takes to follow a change of health about two thirds of the way.
    float bossFillTime = 0.12f;

    /// "LEVEL {0}" with the stored level number.
    void SetLevelNumber(int number);
    void UpdateLevelProgress(float value);
    void SetLevelProgressTarget(bool isBossLevel);
    /// The boss whose bar shows; null (or a boss whose level is gone) shows the progress bar again.
    void SetBoss(Character* boss);
    Character* boss() const { return _boss.Get(); }
    /// The boss's display name for an object name ("Boss_2" → "BOSS 2").
    static std::string BossDisplayName(const std::string& objectName);

    void OnEnable() override;
    /// Follows the boss's health and level.
    void LateUpdate() override;

private:
    void ShowBossBar(bool show);
    void Refresh(bool instant);

    Ref<Character> _boss;
    int _shownHealth = -1;
    int _shownLevel = -1;
};
