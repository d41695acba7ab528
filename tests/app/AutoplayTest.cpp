#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AutoplayBot.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/level/ChestController.h"
#include "game/level/PowerUpGate.h"
#include "game/level/PowerUpGateController.h"
#include "game/level/PowerUpType.h"
#include "game/level/Trap.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "tests/app/AppSession.h"
#include "tests/game/MainSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {
/// Runs `fletchway --headless --autoplay --seed seed` for frames frames; returns the log.
std::vector<std::string> Autoplay(const TempDir& dir, int frames, uint64_t seed = 1) {
    AppOptions options;
    EXPECT_EQ(ParseArgs({"fletchway", "--headless", "--autoplay", "--frames", std::to_string(frames), "--seed",
                         std::to_string(seed), "--data-dir", dir.path()},
                        options),
              -1);
    AppSession session(options.dataDir, options.seed);
    EXPECT_EQ(RunHeadless(options), 0);
    return session.log->lines;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

/// The lines starting with prefix, in order.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}
}  // namespace

// The bot plays level 1 through the pointer alone: a tap on the start
// screen, the joystick along the path, taps at the chest until it is empty,
// then the win screen's button; the chest's money buys a start level on the
// next start screen, and level 2 starts.
TEST(AutoplayTest, BotPlaysTheFirstLevelFromTapToStartToTheNextLevel) {
    TempDir dir;
    const std::vector<std::string> lines = Autoplay(dir, 1800);
    const std::string progress = FileSystem::ReadAllText(dir / "data/USER_DATA.json").value_or("<missing>");
    EXPECT_NE(progress.find(R"("level":2,)"), std::string::npos) << progress;
    EXPECT_EQ(progress.find(R"("playerStartLevel":1})"), std::string::npos) << progress;
    const std::vector<std::string> phases = {"Autoplay: start screen", "Autoplay: running", "Autoplay: tapping the chest",
                                             "Autoplay: win screen", "Autoplay: start screen"};
    auto at = lines.begin();
    for (const std::string& p : phases) {
        at = std::find(at, lines.end(), p);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << p;
    }
    EXPECT_EQ(Count(lines, "round_start 1 1"), 1);
    EXPECT_EQ(Count(lines, "round_end 1 1"), 1);
    EXPECT_EQ(Count(lines, "round_start 2 2"), 1);
}

// `fletchway --headless --autoplay --seed 1`: the bot wins the two chest
// levels and the boss level one after the other, each at its first attempt,
// and goes on to level 4.
TEST(AutoplayTest, BotWinsTheThreeLevelsInARow) {
    TempDir dir;
    const std::vector<std::string> lines = Autoplay(dir, 10000);
    std::vector<std::string> rounds = Starting(lines, "round_");
    ASSERT_GE(rounds.size(), 7u);
    rounds.resize(7);
    EXPECT_EQ(rounds, (std::vector<std::string>{"round_start 1 1", "round_end 1 1", "round_start 2 2", "round_end 2 2",
                                                "round_start 3 3", "round_end 3 3", "round_start 4 4"}));
    EXPECT_TRUE(Starting(lines, "round_fail").empty());
    // the boss fought back with its abilities while the bot circled it
    auto circling = std::find(lines.begin(), lines.end(), "Autoplay: circling the boss");
    ASSERT_NE(circling, lines.end());
    EXPECT_NE(std::find(circling, lines.end(), "Next Ability JumpAbility"), lines.end());
    EXPECT_NE(std::find(circling, lines.end(), "Next Ability TwirlAbility"), lines.end());
}

TEST(AutoplayTest, NeedsTheHeadlessRun) {
    AppOptions options;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ParseArgs({"fletchway", "--autoplay"}, options), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--autoplay needs --headless"), std::string::npos);
}

namespace {

/// The game's main scene booted at a stored level and played frame by
/// frame, by the bot or by a finger that only taps to start; it watches
/// what happens on the way.
class BotPlayTest : public MainSceneFixture {
protected:
    struct Pair {
        float z;
        std::vector<PowerUpType> shown;
    };
    struct Outcome {
        bool won = false;
        bool lost = false;
        std::vector<Pair> pairs;        // in the order the road passes them
        std::vector<std::string> used;  // kinds of the gates passed, in order
        int trapsSprungByArcher = 0;
        int trapsSprung = 0;
    };

    void TearDown() override {
        MainSceneFixture::TearDown();
        Input::Reset();
    }

    static bool Shown(const Behaviour* b) { return b && b->gameObject()->activeInHierarchy(); }

    /// Boots at level, seeds the game and plays until the level is won or
    /// lost or seconds pass: with the bot, or with one tap on the start
    /// screen and nothing else.
    Outcome Play(int level, uint64_t seed, bool bot, float seconds = 150.0f) {
        WriteUserDataFile(Format(R"({{"level":{0}}})", level));
        Random::InitState(seed);
        Outcome out;
        if (!Resources::LoadScene("scenes/Main", *scene)) return out;
        StepFrames(1);
        for (PowerUpGateController* pair : scene->FindObjectsOfType<PowerUpGateController>()) {
            Pair p{pair->transform()->position().z, {}};
            for (const PowerUpGate* gate : {pair->powerUpGate1.Get(), pair->powerUpGate2.Get()})
                if (gate && gate->gameObject()->activeInHierarchy()) p.shown.push_back(gate->powerUpType());
            out.pairs.push_back(p);
        }
        std::sort(out.pairs.begin(), out.pairs.end(), [](const Pair& a, const Pair& b) { return a.z < b.z; });
        std::map<const Trap*, bool> armed;
        AutoplayBot player;
        const size_t logStart = log->lines.size();
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (bot) {
                player.BeforeFrame(*scene);
            } else if (f == 60) {
                PointerDown(Screen::width * 0.5f, Screen::height * 0.45f);
            } else if (f == 61) {
                PointerUp();
            }
            StepFrames(1);
            WatchTraps(armed, out);
            GameUI* ui = GameUI::Instance();
            out.won = GameData::Instance()->Level() != level;
            out.lost = Shown(ui->_loseScreen.Get());
            if (out.won || out.lost) break;
        }
        for (size_t i = logStart; i < log->lines.size(); ++i)
            if (log->lines[i].rfind("Use = ", 0) == 0) out.used.push_back(log->lines[i].substr(6));
        return out;
    }

    /// Notes each trap that springs this frame, and whether the archer is
    /// the character nearest to it then (the one that walked in).
    void WatchTraps(std::map<const Trap*, bool>& armed, Outcome& out) {
        PlayerController* pc = PlayerManager::Instance()->PlayerController.Get();
        const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
        for (const Trap* trap : scene->FindObjectsOfType<Trap>()) {
            const Collider* trigger = trap->_collider.Get();
            const bool now = trigger && trigger->enabled();
            auto it = armed.find(trap);
            if (it == armed.end()) {
                armed[trap] = now;
                continue;
            }
            if (it->second && !now) {
                ++out.trapsSprung;
                const Vector3 at = trap->transform()->position();
                float nearest = 1e9f;
                const Character* who = nullptr;
                for (const Character* c : scene->FindObjectsOfType<Character>()) {
                    Vector3 d = c->transform()->position() - at;
                    d.y = 0.0f;
                    if (d.magnitude() < nearest) {
                        nearest = d.magnitude();
                        who = c;
                    }
                }
                if (who && who == archer) ++out.trapsSprungByArcher;
            }
            it->second = now;
        }
    }
};

// Levels 1 and 2 end at a chest, level 3 in the boss circle; the bot wins
// each from a fresh start whatever the seed draws for the random gates.
TEST_F(BotPlayTest, BotWinsEachLevel) {
    struct Case {
        int level;
        uint64_t seed;
    };
    const Case cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("level {0}, seed {1}", c.level, c.seed));
        const Outcome out = Play(c.level, c.seed, true);
        EXPECT_TRUE(out.won);
        EXPECT_FALSE(out.lost);
        LevelController* level = GameCore::Instance()->CurrentLevel.Get();
        ASSERT_NE(level, nullptr);
        if (ChestController* chest = level->chest.Get()) {
            EXPECT_LE(chest->money, 0);
            EXPECT_FALSE(chest->gameObject()->activeSelf());
        } else {
            EXPECT_TRUE(log->Contains("Autoplay: circling the boss"));
        }
        TearDown();
        SetUp();
    }
}

// Of each pair the bot runs through the gate it rates higher (the only one
// when one stands), and no trap springs on the archer.
TEST_F(BotPlayTest, BotTakesTheBetterGateOfEachPairAndStepsAroundTheTraps) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(Format("level {0}", level));
        const Outcome out = Play(level, 1, true);
        EXPECT_TRUE(out.won);
        ASSERT_EQ(out.used.size(), out.pairs.size());
        for (size_t i = 0; i < out.pairs.size(); ++i) {
            const Pair& pair = out.pairs[i];
            ASSERT_FALSE(pair.shown.empty());
            PowerUpType best = pair.shown[0];
            for (PowerUpType k : pair.shown)
                if (AutoplayBot::GateScore(k, 1.0f) > AutoplayBot::GateScore(best, 1.0f))
                    best = k;
            EXPECT_EQ(out.used[i], PowerUpTypeName(best)) << "pair at z " << pair.z;
        }
        EXPECT_EQ(out.trapsSprungByArcher, 0);
        TearDown();
        SetUp();
    }
}

// A tap starts the round and nothing else is done: the archer runs the road
// without dodging and stands still in the boss circle, where the boss and
// its abilities kill it. The boss lives on and the level stays.
TEST_F(BotPlayTest, ATapToStartAndNoSteeringLosesTheBossLevel) {
    const Outcome out = Play(3, 1, false);
    EXPECT_TRUE(out.lost);
    EXPECT_FALSE(out.won);
    EXPECT_EQ(GameData::Instance()->Level(), 3);
    EXPECT_TRUE(log->Contains("round_fail 3 1"));
    EXPECT_TRUE(log->Contains("Next Ability JumpAbility"));
    const Character* boss = nullptr;
    for (const Character* c : scene->FindObjectsOfType<Character>())
        if (c->isBoss) boss = c;
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->isDead);
    EXPECT_GT(out.trapsSprungByArcher, 0);  // it ran straight into the traps in the middle of the road
}

}  // namespace
