// Numbers in data that no reader can use: reported by the loader (one line,
// file and JSON path) and by the asset checker, and never taken.
#include <fstream>

#include "engine/data/AssetChecker.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/combat/CharacterData.h"
#include "game/combat/WeaponData.h"
#include "game/core/GameSettings.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Gives each test its own folder of JSON assets, loaded through the real Resources loader, so that
// the log lines and component values checked are those a game would get.
class FieldRangesTest : public SceneFixture {
protected:
    void Write(const std::string& name, const std::string& json) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a load can follow.
        std::ofstream(dir / (name + ".json")) << json;
    }
    void TearDown() override {
        // The assets folder outlives a single test. What was loaded from the test's folder is
        // dropped first, then the old path is put back for the next test.
        Resources::UnloadAll();
        Resources::SetAssetsDir(_saved);
        SceneFixture::TearDown();
    }
    TempDir dir;
    // Read while the fixture is constructed, before a test body can call SetAssetsDir, so it holds
    // the folder to return to.
    std::string _saved = Resources::AssetsDir();
};

/// One component of type with one field set to value (a JSON text).
std::string Holding(const char* type, const std::string& field) {
    // The field text is pasted in unchecked, so it must be a whole key with its value, or several
    // split by commas. With CharacterData and "level": 0 the component becomes {"type":
    // "CharacterData", "level": 0}. It is the sole component, hence the $.components[0] at the
    // head of the expected paths.
    return std::string(R"({"name": "Holder", "components": [{"type": ")") + type + "\", " + field + "}]}";
}

// One broken asset and what must be said about it. The name serves as file name and as the name to
// load, so it must differ between cases; problem is compared as a whole, not searched for.
struct BrokenField {
    const char* name;
    const char* type;
    std::string field;  // JSON of the field
    const char* path;
    const char* problem;
    // Returns double so that int and float fields go through the same comparison.
    std::function<double(GameObject*)> read;  // the value the game holds afterwards
    double kept;
};

// The pointer to member lets one helper read the float fields of playerParameters; the int
// projectileForwardLevel needs a lambda of its own.
float Player(GameObject* go, float GameSettings::PlayerParameters::*f) {
    return go->GetComponent<GameSettings>()->playerParameters.*f;
}

TEST_F(FieldRangesTest, EveryBrokenNumberIsReportedWhereItStandsAndTheFieldKeepsItsValue) {
    using PP = GameSettings::PlayerParameters;
    // Two refusals are told apart. A number too large for a float (about 3.4e38), such as 1e39, is
    // reported as not being a float at all; one that fits but breaks the field's range names the
    // range and the value kept. So criticalChance gets the first message for 1e300 and the second
    // for 150, while -1e30 still fits a float and fails on its range.
    const BrokenField cases[] = {
        {"HugeSpeed", "GameSettings", R"("playerParameters": {"moveSpeed": 1e308})", "$.components[0].playerParameters.moveSpeed",
         "expected float, got number 1e+308", [](GameObject* g) { return Player(g, &PP::moveSpeed); }, 0},
        {"InfiniteAsFloat", "GameSettings", R"("playerParameters": {"moveSpeed": 1e39})",
         "$.components[0].playerParameters.moveSpeed", "expected float, got number 1e+39",
         [](GameObject* g) { return Player(g, &PP::moveSpeed); }, 0},
        {"ShareOfAHugeNumber", "GameSettings", R"("playerParameters": {"criticalChance": 1e300})",
         "$.components[0].playerParameters.criticalChance", "expected float, got number 1e+300",
         [](GameObject* g) { return Player(g, &PP::criticalChance); }, 0},
        {"ShareAbove100", "GameSettings", R"("playerParameters": {"criticalChance": 150})",
         "$.components[0].playerParameters.criticalChance",
         "number 150 is out of range (must be from 0 to 100); keeping 0",
         [](GameObject* g) { return Player(g, &PP::criticalChance); }, 0},
        {"NegativeRate", "GameSettings", R"("playerParameters": {"weaponRate": -1e30})",
         "$.components[0].playerParameters.weaponRate",
         "number -1e+30 is out of range (must be above 0); keeping 0",
         [](GameObject* g) { return Player(g, &PP::weaponRate); }, 0},
        {"NoForwardArrow", "GameSettings", R"("playerParameters": {"projectileForwardLevel": 0})",
         "$.components[0].playerParameters.projectileForwardLevel",
         "number 0 is out of range (must be at least 1); keeping 0",
         [](GameObject* g) { return double(g->GetComponent<GameSettings>()->playerParameters.projectileForwardLevel); }, 0},
        {"StandingCamera", "GameSettings", R"("cameraParameters": {"moveSpeed": 0})",
         "$.components[0].cameraParameters.moveSpeed", "number 0 is out of range (must be above 0); keeping 0",
         [](GameObject* g) { return double(g->GetComponent<GameSettings>()->cameraParameters.moveSpeed); }, 0},
        {"NegativeHealth", "CharacterData", R"("stats": {"health": -100, "moveSpeed": 3})", "$.components[0].stats.health",
         "number -100 is out of range (must be above 0); keeping 0",
         [](GameObject* g) { return double(g->GetComponent<CharacterData>()->stats.health); }, 0},
        {"HugeHealth", "CharacterData", R"("stats": {"health": 1e39})", "$.components[0].stats.health",
         "expected float, got number 1e+39",
         [](GameObject* g) { return double(g->GetComponent<CharacterData>()->stats.health); }, 0},
        {"LevelZero", "CharacterData", R"("level": 0)", "$.components[0].level",
         "number 0 is out of range (must be at least 1); keeping 1",
         [](GameObject* g) { return double(g->GetComponent<CharacterData>()->level); }, 1},
        {"WeaponNeverReady", "WeaponData", R"("stats": {"attackRate": -1})", "$.components[0].stats.attackRate",
         "number -1 is out of range (must be above 0); keeping 0",
         [](GameObject* g) { return double(g->GetComponent<WeaponData>()->stats.attackRate); }, 0},
    };
    Resources::SetAssetsDir(dir.path());
    for (const BrokenField& c : cases) Write(c.name, Holding(c.type, c.field));

    for (const BrokenField& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the count of one below belongs to this file alone.
        log->lines.clear();
        GameObject* go = Resources::Load(c.name);
        // A refused number costs the field, not the asset: the object must still load.
        ASSERT_NE(go, nullptr);
        ASSERT_EQ(log->lines.size(), 1u) << (log->lines.empty() ? "" : log->lines.back());
        EXPECT_EQ(log->lines[0], std::string(c.name) + ".json: " + c.path + ": " + c.problem);
        EXPECT_EQ(c.read(go), c.kept);
    }
    // The good fields beside a broken one still load.
    EXPECT_FLOAT_EQ(Resources::Load("NegativeHealth")->GetComponent<CharacterData>()->stats.moveSpeed, 3.0f);

    // The checker has to find the same problems on its own, with the loaded assets dropped first.
    Resources::UnloadAll();
    AssetCheckResult checked = CheckAssets();
    // Equal counts, together with a match for each distinct file name below, mean that the checker
    // reports these problems and no others. Its order is not relied on.
    ASSERT_EQ(checked.problems.size(), std::size(cases));
    for (const BrokenField& c : cases) {
        bool found = false;
        for (const DataProblem& p : checked.problems)
            found |= p.file == std::string(c.name) + ".json" && p.path == c.path && p.message == c.problem;
        EXPECT_TRUE(found) << c.name;
    }
}

// The refused overrides must fall back to the template's 3 and 80, not to the 1 and 0 that a bare
// CharacterData keeps in the table above.
TEST_F(FieldRangesTest, AnOverrideOutOfRangeKeepsTheTemplatesValue) {
    Resources::SetAssetsDir(dir.path());
    Write("Figure", Holding("CharacterData", R"("level": 3, "stats": {"health": 80})"));
    Write("Copy", R"({"name": "Copy", "children": [{"template": "Figure",
        "override": {"CharacterData": {"level": -2, "stats": {"health": 0}}}}]})");
    GameObject* copy = Resources::Load("Copy");
    ASSERT_NE(copy, nullptr);
    const auto* data = copy->transform()->GetChild(0)->gameObject()->GetComponent<CharacterData>();
    EXPECT_EQ(data->level, 3);
    EXPECT_FLOAT_EQ(data->stats.health, 80.0f);
    // One line for each refused override; the template's own numbers are valid and add none.
    EXPECT_EQ(log->lines.size(), 2u);
}

TEST_F(FieldRangesTest, AModifiersStatsMayBeNegative) {
    // a modifier's stats are changes, not a figure's own stats: no range holds them
    Resources::SetAssetsDir(dir.path());
    // As a character's own health, -10 would be refused for not being above 0; inside the modifier
    // it must pass without a line.
    Write("Slowed", Holding("CharacterData",
                            R"("_modifierStack": [{"ModifierMode": "Percentage", "stats": {"moveSpeed": -50, "health": -10}}])"));
    ASSERT_NE(Resources::Load("Slowed"), nullptr);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

}  // namespace
