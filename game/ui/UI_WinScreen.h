#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CanvasGroup;
class Image;
class Text;

/// Shown when a level is won: the level's number, the coins earned in the
/// level counted up from 0, and one to three stars for how it was played
/// (the archer's health left). Its button goes on to the next level. Only
/// the first tap of each showing counts: more taps while the cover comes
/// down would start the transition over. Won by a boss's fall, the panel
/// holds back for a beat (the boss falls, its chest bursts), then fades in;
/// while it fades in, its button takes no tap.
class UI_WinScreen : public Behaviour {
public:
    /// Health fractions left at the win that earn the third and the second star.
    static constexpr float kThreeStarHealth = 2.0f / 3.0f;
    static constexpr float kTwoStarHealth = 1.0f / 3.0f;

    /// "LEVEL {0}" with the number of the level won.
    Ref<Text> levelText;
    /// "+{0}": the coins earned in the level, counting up.
    Ref<Text> coinsText;
    /// The stars, first to third; unearned ones take unearnedColor.
    Ref<Image> firstStar;
    Ref<Image> secondStar;
    Ref<Image> thirdStar;
    /// Seconds the coins take to count up.
    float countTime = 0.6f;
    /// The panel's group: faded and kept from taps while it holds back.
    Ref<CanvasGroup> group;
    /// Seconds the panel holds back after a boss's fall, and takes to fade in then.
    float bossBeat = 1.0f;
    float revealTime = 0.25f;

    /// Stars for a health fraction left: 3 from kThreeStarHealth, 2 from kTwoStarHealth, else 1.
    static int StarsFor(float healthFraction);

    /// The stars earned, the coins counted so far (for tests and the bot's log).
    int stars() const { return _stars; }
    int coinsShown() const { return _coinsShown; }
    /// The panel is in (after a boss's fall, once its beat and fade are over).
    bool revealed() const { return _elapsed >= _hold + revealTime || _hold <= 0.0f; }

    void OnNextLevel();

    /// Fills in the level and the stars; the count starts from 0.
    void OnEnable() override;
    /// Counts the coins up (late coins, such as a boss chest's, join the count).
    void Update() override;

private:
    void ShowCoins(int coins);
    /// The group's fade and taps for the time shown so far.
    void Reveal();

    bool _pressed = false;
    int _stars = 0;
    int _coinsShown = -1;
    float _elapsed = 0.0f;
    /// The beat of this showing (0: none).
    float _hold = 0.0f;
};
