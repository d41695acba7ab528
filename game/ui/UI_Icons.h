#pragma once

/// The game's own icons, registered as sprites when the program starts and
/// each drawn from shapes when it is first shown, so that screens and templates name them:
///   "UI/Icons/Coin"   a gold coin (money counter, prices),
///   "UI/Icons/Chest"  a treasure chest (end of a chest level's progress bar),
///   "UI/Icons/Boss"   a horned skull (end of a boss level's progress bar),
///   "UI/Icons/Skull"  a plain skull (lose screen),
///   "UI/Icons/Star"   a gold star (win screen),
///   "UI/Icons/Arrow"  a thick up arrow (upgrade button),
///   "UI/Icons/Hand"   a tapping hand (start screen),
///   "UI/Icons/Bolt"   a lightning bolt (power-up cards without their kind's icon),
///   "UI/Icons/Phone"  a phone held upright (the sideways-phone message),
///   "UI/TopShade"     white fading from opaque at the top to clear at the
///                     bottom (tinted, the shade behind the HUD's top).
/// They are drawn in their own colours; an image's white tint leaves them so.
struct UI_Icons {
    /// Registers every icon (again); runs once by itself at start-up.
    static void RegisterAll();
};
