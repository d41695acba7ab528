/*
 * Writes the fields of a loaded TestUnit to JSON, compares them with the expected text, then reads
 * them into a fresh unit and writes them again. The second output must match the first, so reading
 * and writing have to agree on each format used. References to objects are checked in the first
 * half alone, because they are written as labels that cannot be read back.
 */
#include <gtest/gtest.h>

#include "engine/data/FieldJson.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/TestTypes.h"

namespace {

class FieldCodecTest : public DataFixture {};

// Each kind writes what it read (the field values of Levels/Level_1).
TEST_F(FieldCodecTest, EachKindWritesWhatItRead) {
    GameObject* level = Resources::Load("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    Json written = WriteFields(TypeOf<TestUnit>(), static_cast<Component*>(level->GetComponent<TestUnit>()));
    struct Case {
        const char* field;
        const char* json;
    };
    // Values must match exactly: 0.501960813999176 is 128/255 held as a float and widened to
    // double, so writing a rounded number would fail.
    const Case cases[] = {
        {"enabled", "true"},
        {"label", R"("level")"},
        {"speed", "4"},
        {"flying", "true"},
        {"element", R"("Ice")"},
        {"layerIndex", R"("Wall")"},
        {"mask", "12"},
        {"singleMask", "2"},
        {"offset", "[1, 2, 3]"},
        {"size", "[2, 3]"},
        {"tint", "[1, 0.501960813999176, 0, 1]"},
        {"falloff", "[[0, 1, 0, 0], [1, 0, -1, -1]]"},
        {"glow", R"({"mode": "Blend", "colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                     "alphaKeys": [{"alpha": 1, "time": 0}]})"},
        {"numbers", "[1, 2, 3]"},
        {"head", R"("@Boss")"},
        {"waypoints", R"(["@Start", "@Boss", "@Camp"])"},
        {"spawnTemplate", R"("@Goblin")"},
        {"effect", "null"},
        {"effects", R"(["Data/Effects/Fire", "Data/Effects/Ice"])"},
        {"onDone", R"([{"target": "@Receiver", "method": "TestReceiver.Add", "argument": -1},
                       {"target": "@Receiver", "method": "TestReceiver.Ping"}])"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(written.contains(c.field)) << c.field;
        // Both sides are compared as parsed JSON, so spacing and line breaks in the table do not
        // matter.
        EXPECT_EQ(written[c.field], Json::parse(c.json)) << c.field;
    }

    // and reads back what it wrote (references are written as labels, for reading only)
    Json values = written;
    // The effect fields stay in, since they are written as asset names or null and not as "@"
    // labels.
    for (const char* ref : {"head", "buddy", "waypoints", "spawnTemplate", "onDone"}) values.erase(ref);
    auto* copy = Create("copy")->AddComponent<TestUnit>();
    LoadContext ctx;
    ctx.file = "round-trip";
    ReadFields(TypeOf<TestUnit>(), static_cast<Component*>(copy), values, ctx, "$", {});
    Json rewritten = WriteFields(TypeOf<TestUnit>(), static_cast<Component*>(copy));
    // Walks the reduced set, so the erased references are not compared.
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(rewritten[it.key()], it.value()) << it.key();
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

}  // namespace
