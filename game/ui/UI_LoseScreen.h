#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Text;

/// Shown when a level is lost: how far along the level the archer got, as
/// a bar and "{0}% OF THE WAY"; its button replays the level. Only the
/// first tap of each showing counts: more taps while the cover comes down
/// would start the transition over.
class UI_LoseScreen : public Behaviour {
public:
    /// "{0}% OF THE WAY" with the progress along the path in whole percent.
    Ref<Text> progressText;
    /// A filled image whose amount is the progress.
    Ref<Image> progressFill;

    void OnRestartLevel();

    /// Shows the progress reported last to the game screen.
    void OnEnable() override;

private:
    bool _pressed = false;
};
