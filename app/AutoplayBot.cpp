#include "app/AutoplayBot.h"

#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/core/LevelController.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/level/PowerUpGate.h"
#include "game/level/PowerUpGateController.h"
#include "game/level/Trap.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_UpgradeScreen.h"

namespace {

// A player looks at a new screen for a moment before tapping it.
constexpr int kLookFrames = 45;
constexpr int kTapCooldown = 10;
// Gates are chosen this far ahead (world units along the road); a pair
// whose middle the archer has passed by this much is behind it.
constexpr float kGateSight = 30.0f;
constexpr float kGatePassed = -0.3f;
// Traps are stepped around from this far ahead.
constexpr float kTrapSight = 9.0f;
// Room kept between a trap's edge and the archer's middle.
constexpr float kBodyMargin = 0.6f;
// The archer's sideways offsets used (the road's edges lie a little beyond).
constexpr float kLaneLimit = 2.6f;
// Stick per unit of sideways offset to the lane, and when the archer is on it.
constexpr float kSteerGain = 1.5f;
constexpr float kOnLane = 0.1f;
// The stick pushed at least this far (the dead zone lies below).
constexpr float kMinPush = 0.3f;
// The boss circle: the boss this near, or this far (degrees) from the point
// of the ring opposite it, sends the archer running round; within the
// smaller angle it stands. The finger is held this far to a side (pixels).
constexpr float kBossNear = 6.0f;
constexpr float kBossAcross = 40.0f;
constexpr float kBossFacing = 10.0f;
constexpr float kCircleSwipe = 100.0f;
// Below this health fraction healing gates are worth the most.
constexpr float kLowHealth = 0.5f;

bool Shown(const Behaviour* b) { return b && b->gameObject()->activeInHierarchy(); }

/// The enemies enabled now (they join and leave the shared set themselves).
const std::vector<Ref<Character>>* Enemies() {
    static const std::vector<Ref<Character>> none;
    const GameCore* core = GameCore::Instance();
    const EnabledEnemiesDataSO* set = core ? core->enabledEnemiesDataSO.Get() : nullptr;
    return set ? &set->Items : &none;
}

PlayerController* Controller() {
    PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->PlayerController.Get() : nullptr;
}

/// Whether hit is go or lies below it, with no other button in between.
bool HitBelongsTo(Graphic* hit, GameObject* go) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == go) return true;
        if (t->gameObject()->GetComponent<Button>()) return false;
    }
    return false;
}

}  // namespace

AutoplayBot::AutoplayBot(float skill) : _skill(Mathf::Clamp01(skill)) {
    _reaction = static_cast<int>(std::lround((1.0f - _skill) * kSlowestReaction));
}

void AutoplayBot::KnowLevel(Scene& scene) {
    const GameCore* core = GameCore::Instance();
    const LevelController* level = core ? core->CurrentLevel.Get() : nullptr;
    const ObjectId id = level ? level->GetInstanceID() : ObjectId{};
    if (id == _level && level) return;
    _level = id;
    _pairs.clear();
    for (PowerUpGateController* pair : scene.FindObjectsOfType<PowerUpGateController>(true)) _pairs.emplace_back(pair);
    _traps.clear();
    for (Trap* trap : scene.FindObjectsOfType<Trap>(true)) _traps.emplace_back(trap);
}

void AutoplayBot::SetPhase(const std::string& phase) {
    if (phase == _phase) {
        ++_phaseFrames;
        return;
    }
    _phase = phase;
    _phaseFrames = 0;
    Debug::Log("Autoplay: " + phase);
}

void AutoplayBot::Tap(Vector2 at) {
    if (_finger != Finger::Up || _cooldown > 0) return;
    _position = at;
    Input::SetPointer(true, at);
    _finger = Finger::Tapping;
    _cooldown = kTapCooldown;
    ++_taps;
}

void AutoplayBot::Hold(Vector2 at) {
    if (_finger == Finger::Tapping) return;
    _position = at;
    if (_finger == Finger::Up) {
        _holdStart = at;
        Input::SetPointer(true, at);
        _finger = Finger::Holding;
    } else {
        Input::SetPointerPosition(at);
    }
}

void AutoplayBot::Release() {
    if (_finger == Finger::Holding) {
        Input::SetPointer(false, _position);
        _finger = Finger::Up;
    }
}

bool AutoplayBot::TapButton(Scene& scene, Button* button) {
    if (!button || !button->IsInteractable()) return false;
    RectTransform* rect = button->GetComponent<RectTransform>();
    if (!rect) return false;
    const Vector3 c = rect->worldCenter();
    const Vector2 at{c.x, c.y};
    if (!HitBelongsTo(EventSystem::RaycastTop(&scene, at), button->gameObject())) return false;
    Tap(at);
    return true;
}

bool AutoplayBot::TapScreenArea(Scene& scene, GameObject* target) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const Vector2 points[] = {{w * 0.5f, h * 0.45f}, {w * 0.5f, h * 0.6f}, {w * 0.25f, h * 0.5f}, {w * 0.75f, h * 0.5f}};
    for (Vector2 p : points) {
        if (HitBelongsTo(EventSystem::RaycastTop(&scene, p), target)) {
            Tap(p);
            return true;
        }
    }
    return false;
}

void AutoplayBot::StartScreen(Scene& scene) {
    GameUI* ui = GameUI::Instance();
    // The price stands on the upgrade button, the money at the top of the screen.
    UI_UpgradeScreen* upgrade = ui->_upgradeScreen.Get();
    const GameData* data = GameData::Instance();
    if (upgrade && data && upgrade->gameObject()->activeInHierarchy() && data->Money() >= upgrade->startLevelUpgradePrice &&
        TapButton(scene, upgrade->levelUpgradeButton.Get()))
        return;
    TapScreenArea(scene, ui->_startScreen->gameObject());
}

void AutoplayBot::BeforeFrame(Scene& scene) {
    if (_cooldown > 0) --_cooldown;
    // A tap is a press in one frame and a release in the next.
    if (_finger == Finger::Tapping) {
        Input::SetPointer(false, _position);
        _finger = Finger::Up;
        return;
    }

    GameUI* ui = GameUI::Instance();
    PlayerController* pc = Controller();
    if (!ui || !pc) return;
    const bool covered = ui->_transitionScreen && ui->_transitionScreen->alpha() > 0.01f;

    if (Shown(ui->_winScreen.Get()) || Shown(ui->_loseScreen.Get())) {
        Release();
        Behaviour* screen = Shown(ui->_winScreen.Get()) ? static_cast<Behaviour*>(ui->_winScreen.Get())
                                                          : static_cast<Behaviour*>(ui->_loseScreen.Get());
        SetPhase(Shown(ui->_winScreen.Get()) ? "win screen" : "lose screen");
        if (_phaseFrames < kLookFrames || covered) return;
        for (Button* b : screen->gameObject()->GetComponentsInChildren<Button>())
            if (b->gameObject() != screen->gameObject() && TapButton(scene, b)) return;
        return;
    }
    if (Shown(ui->_startScreen.Get())) {
        Release();
        SetPhase("start screen");
        if (_phaseFrames < kLookFrames || covered) return;
        StartScreen(scene);
        return;
    }
    if (!pc->character || pc->character->isDead) {
        Release();
        return;
    }
    switch (pc->controlType()) {
        case ControlType::Joystick:
            SetPhase("running");
            Steer(scene);
            break;
        case ControlType::Tap:
            SetPhase("tapping the chest");
            TapChest();
            break;
        case ControlType::Circular:
            SetPhase("circling the boss");
            CircleBoss(scene);
            break;
        default:
            SetPhase("watching");
            Release();
            break;
    }
}

int AutoplayBot::GateScore(PowerUpType kind, float healthFraction) {
    switch (kind) {
        case PowerUpType::FrontArrows: return 90;
        case PowerUpType::Burst: return 85;
        case PowerUpType::SideArrows: return 80;
        case PowerUpType::AttackRate: return 70;
        case PowerUpType::AttackDamage: return 65;
        case PowerUpType::AddLevel: return 60;
        case PowerUpType::CriticalDamageChance: return 55;
        case PowerUpType::Penentration: return 50;
        case PowerUpType::CharacterRicochet: return 48;
        case PowerUpType::FireArrows: return 46;
        case PowerUpType::LightingArrows: return 45;
        case PowerUpType::PoisonArrows: return 44;
        case PowerUpType::IceArrows: return 42;
        case PowerUpType::Stun: return 40;
        case PowerUpType::IncreseHealth: return healthFraction < kLowHealth ? 75 : 38;
        case PowerUpType::HealthRecovery: return healthFraction < kLowHealth ? 95 : 20;
        case PowerUpType::HummingArrows: return 36;
        case PowerUpType::VoidArrows: return 34;
        case PowerUpType::CriticalDamage: return 30;
        case PowerUpType::KnockBack: return 25;
        case PowerUpType::ObstacleRicochet: return 10;
        case PowerUpType::Random: break;
    }
    return 0;
}

float AutoplayBot::ChooseLane(const PlayerController* pc, const PlayerCharacter* archer) {
    const Transform* box = pc->transform();
    const Vector3 at = archer->transform()->localPosition();
    const CharacterData* stats = archer->characterData();
    const float health = stats ? stats->HealthFraction() : 1.0f;

    // The nearest pair of gates ahead: run at its better gate (a bot without
    // the skill to choose keeps its place across the road).
    const bool choose = _skill >= kGateChoice;
    float want = choose ? 0.0f : at.x;
    float nearest = kGateSight;
    for (const Ref<PowerUpGateController>& ref : _pairs) {
        if (!choose) break;
        PowerUpGateController* pair = ref.Get();
        if (!pair || !pair->gameObject()->activeInHierarchy()) continue;
        const float dz = box->InverseTransformPoint(pair->transform()->position()).z - at.z;
        if (dz < kGatePassed || dz > nearest) continue;
        int best = -1;
        for (const PowerUpGate* gate : {pair->powerUpGate1.Get(), pair->powerUpGate2.Get()}) {
            if (!gate || !gate->gameObject()->activeInHierarchy()) continue;
            const int score = GateScore(gate->powerUpType(), health);
            if (score > best) {
                best = score;
                want = box->InverseTransformPoint(gate->transform()->position()).x;
                nearest = dz;
            }
        }
    }

    // Traps just ahead close their width (and a body's breadth) of the road.
    std::vector<Span>& blocked = _blocked;
    blocked.clear();
    for (const Ref<Trap>& ref : _traps) {
        const Trap* trap = ref.Get();
        if (!trap || !trap->gameObject()->activeInHierarchy()) continue;
        const Collider* trigger = trap->_collider.Get();
        const auto* box3 = dynamic_cast<const BoxCollider*>(trigger);
        if (!box3 || !trigger->enabled()) continue;  // sprung traps are harmless
        const Vector3 p = box->InverseTransformPoint(trap->transform()->TransformPoint(box3->center));
        const Vector3 scale = trap->transform()->lossyScale();
        const float hx = box3->size.x * 0.5f * std::fabs(scale.x) + kBodyMargin;
        const float hz = box3->size.z * 0.5f * std::fabs(scale.z) + kBodyMargin;
        const float dz = p.z - at.z;
        if (dz < -hz || dz > kTrapSight + hz) continue;
        blocked.push_back({p.x - hx, p.x + hx});
    }
    auto free = [&](float x) {
        for (const Span& s : blocked)
            if (x > s.from && x < s.to) return false;
        return true;
    };
    if (free(want)) return Mathf::Clamp(want, -kLaneLimit, kLaneLimit);
    // The free place nearest to the wish (the nearer to the archer on a tie).
    float lane = at.x;
    float cost = 1e9f;
    for (float x = -kLaneLimit; x <= kLaneLimit + 1e-4f; x += 0.05f) {
        if (!free(x)) continue;
        const float c = std::fabs(x - want) + 0.01f * std::fabs(x - at.x);
        if (c < cost) {
            cost = c;
            lane = x;
        }
    }
    return lane;
}

bool AutoplayBot::EnemyInSight(const PlayerController* pc, const PlayerCharacter* archer) const {
    const int enemyLayer = LayerMask::NameToLayer("Enemy");
    const Vector3 at = archer->transform()->position();
    const Vector3 ahead = pc->transform()->forward();
    for (const Ref<Character>& ref : *Enemies()) {
        const Character* c = ref.Get();
        if (!c || c->isDead || c->gameObject()->layer != enemyLayer || !c->gameObject()->activeInHierarchy()) continue;
        Vector3 v = c->transform()->position() - at;
        v.y = 0.0f;
        if (v.magnitude() <= archer->fovRadius && Vector3::Angle(ahead, v) <= archer->fovAngle * 0.5f) return true;
    }
    return false;
}

void AutoplayBot::Push(const PlayerController* pc, float h, float v) {
    // The stick's base appears under the finger; its radius in pixels.
    float radius = 60.0f;
    if (VirtualJoystick* stick = pc->joystick.Get())
        if (RectTransform* base = stick->background.Get()) {
            Vector3 corners[4];
            base->GetWorldCorners(corners);
            radius = std::fabs(corners[2].x - corners[0].x) * 0.5f;
        }
    const Vector2 home{Screen::width * 0.5f, Screen::height * 0.22f};
    if (_finger == Finger::Up) {
        Hold(home);
        return;
    }
    // A stick value inside the dead zone would not move the archer: keep a minimum push.
    Vector2 push{h, v};
    if (push.magnitude() > 1.0f) push = push.normalized();
    if (push.magnitude() < kMinPush) push = push.magnitude() > 1e-3f ? push.normalized() * kMinPush : Vector2{0.0f, kMinPush};
    Hold({_holdStart.x + push.x * radius, _holdStart.y + push.y * radius});
}

void AutoplayBot::Steer(Scene& scene) {
    PlayerController* pc = Controller();
    VirtualJoystick* stick = pc->joystick.Get();
    if (!stick || !stick->gameObject()->activeInHierarchy()) {
        Release();
        return;
    }
    PlayerCharacter* archer = pc->character.Get();
    const Vector3 at = archer->transform()->localPosition();
    const bool still = std::fabs(at.z - _lastZ) < 1e-4f;
    _stillFrames = still ? _stillFrames + 1 : 0;
    _lastZ = at.z;
    // The bot looks at the road every _reaction + 1 frames and acts on its
    // last look in between.
    KnowLevel(scene);
    if (_sinceLook <= 0) {
        _lane = ChooseLane(pc, archer);
        _enemyInSight = EnemyInSight(pc, archer);
        _sinceLook = _reaction;
    } else {
        --_sinceLook;
    }
    const float lane = _lane;
    const float h = Mathf::Clamp((lane - at.x) * kSteerGain, -1.0f, 1.0f);
    const bool onLane = std::fabs(lane - at.x) < kOnLane;

    if (_enemyInSight) {
        // Rest while the world runs past (the resting archer shoots); once the
        // rear of the box drags it along, step forward to its front and rest again.
        if (_resting && _stillFrames >= 2 && _finger == Finger::Up) _resting = false;
        if (!_resting && _stillFrames >= 1 && _finger == Finger::Holding && at.z > 0.0f) _resting = true;
        if (_resting) {
            Release();
        } else {
            Push(pc, h, 1.0f);
        }
        return;
    }
    _resting = false;
    if (onLane) {
        Release();  // the resting archer keeps its place across the road
        return;
    }
    Push(pc, h, Mathf::Clamp(-at.z * 0.5f, -0.5f, 0.5f));
}

void AutoplayBot::TapChest() {
    Release();
    if (_phaseFrames < 10) return;
    Tap({Screen::width * 0.5f, Screen::height * 0.5f});
}

void AutoplayBot::CircleBoss(Scene&) {
    PlayerController* pc = Controller();
    const Character* boss = nullptr;
    for (const Ref<Character>& ref : *Enemies())
        if (const Character* c = ref.Get(); c && c->isBoss && !c->isDead && c->gameObject()->activeInHierarchy()) boss = c;
    const Vector2 home{Screen::width * 0.5f, Screen::height * 0.3f};
    if (_finger == Finger::Up) {
        Hold(home);
        return;
    }
    if (!boss) {
        Hold(_holdStart);
        return;
    }
    // Keep the boss across the ring: run around it toward the point opposite
    // the boss while the boss is near or off to a side, stand (the archer
    // shoots either way) once it faces the archer from across the ring.
    const Vector3 centre = pc->bossAreaCenter();
    const Vector3 a = pc->transform()->position() - centre;
    const Vector3 b = boss->transform()->position() - centre;
    const float archerAngle = std::atan2(a.x, a.z);
    const float opposite = std::atan2(-b.x, -b.z);
    const float gap = Mathf::DeltaAngle(opposite * Mathf::Rad2Deg, archerAngle * Mathf::Rad2Deg);
    const float distance = Vector3::Distance(pc->transform()->position(), boss->transform()->position());
    if (distance < kBossNear || std::fabs(gap) > kBossAcross) _circling = true;
    else if (std::fabs(gap) < kBossFacing) _circling = false;
    if (!_circling) {
        Hold(_holdStart);
        return;
    }
    // A finger to the right of where it went down turns the archer's angle on the ring down.
    if (gap > kBossFacing) _circleSide = 1.0f;
    else if (gap < -kBossFacing) _circleSide = -1.0f;
    Hold({_holdStart.x + _circleSide * kCircleSwipe, _holdStart.y});
}
