#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

/// The live movement, weapon and arrow parameters of the player and the
/// path-travel parameters. Start values are scene data; power-up gates and
/// the tuning screen change them during play, and readers take them at the
/// moment of use.
class GameSettings : public Behaviour {
public:
    struct PlayerParameters {
        // Movement: kept across level changes.
        /// Shown and set on the tuning screen only; no play code reads it (units/s).
        float moveSpeed = 0.0f;
        /// Steering speed of the figure (units/s).
        float controlSpeed = 0.0f;
        /// Angular speed on the boss circle (radians/s at full swipe).
        float circularSpeed = 0.0f;
        /// Sideways limit of the figure's offset from the path (+/- units).
        float boundValue = 0.0f;
        // Weapon and arrows: back to their start values on a level change.
        /// Damage added to each of the archer's hits (hit points).
        float damage = 0.0f;
        /// Percent of the hit added by a critical hit.
        float criticalDamage = 0.0f;
        /// Percent chance of a critical hit.
        float criticalChance = 0.0f;
        /// Declared and copied; nothing reads it.
        float attackSpeed = 0.0f;
        /// Arrows side by side in a volley (count, at least 1).
        int projectileForwardLevel = 0;
        /// Fanned arrow pairs in a volley (count).
        int projectileSpreadLevel = 0;
        /// Figures an arrow passes through before it stops (count).
        int projectilePenetrationLevel = 0;
        /// Bounces of an arrow from figure to figure (count).
        int projectileRicochetCharacterLevel = 0;
        /// Bounces of an arrow off walls (count).
        int projectileRicochetObstacleLevel = 0;
        /// Repeat volleys after each volley (count).
        int projectileBurstLevel = 0;
        /// Arrows home on their target.
        bool projectileTracking = false;
        /// The archer shoots while it is steered.
        bool attackInMove = false;
        /// Arrow flight speed (units/s).
        float projectileSpeed = 0.0f;
        /// Seconds between shots.
        float weaponRate = 0.0f;

        /// Copies the fourteen weapon and arrow fields (damage .. weaponRate);
        /// the four movement fields stay as they are.
        void Copy(const PlayerParameters& other);
        bool operator==(const PlayerParameters&) const = default;
    };

    /// Authored in the scene and kept with it; nothing reads these.
    struct LevelParameters {
        float moveSpeed = 0.0f;
        float damage = 0.0f;
        float attackSpeed = 0.0f;
    };

    struct CameraParameters {
        /// Travel speed along the path (units/s).
        float moveSpeed = 0.0f;
        /// Rear limit of the figure's forward offset (it never goes below -bottomBound).
        float bottomBound = 0.0f;
        /// Front limit of the figure's forward offset.
        float topBound = 0.0f;

        void Copy(const CameraParameters& other);
    };

    static GameSettings* Instance();

    PlayerParameters playerParameters;
    PlayerParameters basePlayerParameters;
    CameraParameters baseCameraParameters;
    LevelParameters levelParameters;
    CameraParameters cameraParameters;

    void Start() override;
    /// Weapon and arrow parameters back to the snapshot taken at start.
    void ResetPlayerParameters();

private:
    static inline Ref<GameSettings> _Instance;
};
