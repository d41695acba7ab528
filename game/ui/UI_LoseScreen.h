#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class Image;
class Text;

/// Shown when a level is lost: how far along the level the archer got, as
/// a bar and "{0}% OF THE WAY" (lost in the boss fight, with the road behind
/// it: the boss's health left instead); its button replays the level. Only the
/// first tap of each showing counts: more taps while the cover comes down
/// would start the transition over.
class UI_LoseScreen : public Behaviour {
public:
    /// "{0}% OF THE WAY" with the progress along the path in whole percent.
    Ref<Text> progressText;
    /// A filled image whose amount is the progress (the boss's health left).
    Ref<Image> progressFill;
    /// The text of a loss in the boss fight: {0} the boss's name as its bar
    /// shows it, {1} its health left in whole percent, rounded up.
    std::string bossLeftFormat = "{0} HAD {1}% LEFT";

    void OnRestartLevel();

    /// Shows the progress reported last to the game screen.
    void OnEnable() override;

private:
    bool _pressed = false;
};
