#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class Text;

/// The start-level upgrade panel: spends money on one more start level for
/// the archer, at 10 × the current start level.
class UI_UpgradeScreen : public Behaviour {
public:
    /// Money per start level of the next upgrade's price.
    static constexpr int kPricePerLevel = 10;

    /// Its click is bound to OnLevelUpgrade in the scene.
    Ref<Button> levelUpgradeButton;
    /// The button's caption (authored, not changed here).
    Ref<Text> levelUpgradeText;
    /// Shows the price.
    Ref<Text> levelUpgradePrice;
    /// The price now.
    int startLevelUpgradePrice = 0;

    void Start() override { UpdateUpgradeButtons(); }
    /// The panel shows the price of the stored start level whenever it appears.
    void OnEnable() override { UpdateUpgradeButtons(); }
    /// Price from the stored start level, and its text.
    void UpdateUpgradeButtons();
    /// Buys one start level when the money covers the price; nothing happens otherwise.
    void OnLevelUpgrade();
};
