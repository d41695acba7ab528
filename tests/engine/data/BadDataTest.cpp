/*
 * Feeds broken, oversized and misplaced asset files to the loaders and to the folder checker, and
 * compares the exact lines they report. Loading through Resources writes problems to the fixture's
 * log, while CheckAssets returns them in its result, so many tests take both paths over the same
 * files. Fixed inputs come from the "bad" folder; deep, huge or linked ones are written to a
 * temporary folder, which must be filled before it becomes the assets folder. What was loaded, and
 * what was already reported, is remembered until UnloadAll, so the order of loads decides which
 * lines appear.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/AssetChecker.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonText.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/TestTypes.h"
#include "tests/support/TempDir.h"

namespace {

class BadDataTest : public DataFixture {
protected:
    void SetUp() override {
        // The base has to run first: it selects the "good" folder, which the next line then
        // replaces.
        DataFixture::SetUp();
        Resources::SetAssetsDir(AssetsRoot("bad"));
    }
};

// One broken file of the "bad" folder and the single line it must cause, in the form both the log
// and the checker use.
struct BadCase {
    const char* name;
    // Chooses the loader: true goes through LoadAsset, false through Load.
    bool asset;
    bool usable;  // still gives an object / asset
    const char* line;
};

// Each file here has exactly one problem, since the load test demands one line per case. The
// checker test looks for the same lines, and its file count covers this table, so a new case
// changes that number too.
const BadCase kBadCases[] = {
    {"Malformed", false, false, "Malformed.json: $: malformed JSON: parse error at line 3, column 1: syntax error while parsing array - "
     "unexpected end of input; expected ']'"},
    {"WrongType", false, true, "WrongType.json: $.components[0].level: expected int, got string \"three\""},
    {"MissingTemplate", false, true, "MissingTemplate.json: $.children[0].template: unknown template 'Templates/Nope'"},
    {"UnknownEnum", false, true, "UnknownEnum.json: $.components[0].element: unknown TestElement value 'Fier'"},
    {"UnknownField", false, true, "UnknownField.json: $.components[0].levle: unknown field 'levle' of TestUnit"},
    {"UnknownType", false, true, "UnknownType.json: $.components[0].type: unknown component type 'TestUnti'"},
    {"DanglingId", false, true, "DanglingId.json: $.components[0].head: no object with id '#nobody' in this file"},
    {"UnknownMethod", false, true,
     "UnknownMethod.json: $.components[1].onDone[0].method: unknown method 'Pong' of TestReceiver"},
    {"Escape", false, true,
     "Escape.json: $.children[0].template: refused the name \"../good/Templates/Goblin\" (it would leave the assets "
     "folder)"},
    {"UnknownAsset", false, true, "UnknownAsset.json: $.components[0].effect: unknown data asset 'Data/Nope'"},
    {"WrongAssetType", false, true,
     "WrongAssetType.json: $.components[0].effect: data asset 'Other' is a TestOtherAsset, not a TestEffect"},
    {"UnknownLayer", false, true, "UnknownLayer.json: $.layer: unknown layer 'Enemies'"},
    {"Loop", false, true, "Loop.json: $.children[0].template: template 'Loop' contains itself"},
    {"WrongRefTarget", false, true, "WrongRefTarget.json: $.components[0].buddy: '#plain' has no TestUnit"},
    {"UnderNowhere", false, true,
     "UnderNowhere.json: $.children[1].under: 'Root' has no child 'Hand/Finger' to hold this object; it is left out"},
    {"UnderAtTheRoot", false, true,
     "UnderAtTheRoot.json: $.under: \"under\" places a child inside its parent; a file's root has none"},
    {"PaletteWithoutCopy", false, true,
     "PaletteWithoutCopy.json: $.palette: \"palette\" recolours a copied \"template\"; there is none here"},
    {"UnknownAssetType", true, false, "UnknownAssetType.json: $.type: unknown data asset type 'TestNoSuchAsset'"},
};

TEST_F(BadDataTest, EachBadInputGivesOneLineNamingFileAndPlace) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        log->lines.clear();
        bool got = c.asset ? Resources::LoadAsset(c.name) != nullptr : Resources::Load(c.name) != nullptr;
        EXPECT_EQ(got, c.usable);
        // This has to stop the test on a mismatch, because the next line reads the first entry.
        // The message shows the last line logged, if there is one.
        ASSERT_EQ(log->lines.size(), 1u) << (log->lines.empty() ? "" : log->lines.back());
        EXPECT_EQ(log->lines[0], c.line);
        // loaded once: asking again logs nothing more
        if (!c.asset) Resources::Load(c.name);
        // Failed loads are remembered like good ones: "Malformed" gives null, and asking for it
        // again stays silent.
        EXPECT_EQ(log->lines.size(), 1u);
    }
}

TEST_F(BadDataTest, BadValuesFallBackToTheFieldDefaults) {
    auto* wrong = Resources::Load("WrongType")->GetComponent<TestUnit>();
    // The file says "three", which is no int, so the level keeps the default of 1.
    EXPECT_EQ(wrong->level, 1);
    EXPECT_EQ(wrong->label, "kept");  // the good fields of the same component still load
    auto* enumUnit = Resources::Load("UnknownEnum")->GetComponent<TestUnit>();
    EXPECT_EQ(enumUnit->element, TestElement::Physical);
    EXPECT_EQ(enumUnit->level, 2);
    GameObject* missing = Resources::Load("MissingTemplate");
    // The file's children[0] names an unknown template and is dropped, so a later child moves up
    // to index 0. Positions in a report count the file's entries, not the children that were
    // built.
    ASSERT_EQ(missing->transform()->childCount(), 1);
    EXPECT_EQ(missing->transform()->GetChild(0)->name(), "Kept");
    // Only the component of unknown type is skipped; the unit beside it in the file is still
    // built.
    EXPECT_NE(Resources::Load("UnknownType")->GetComponent<TestUnit>(), nullptr);
    EXPECT_EQ(Resources::Load("DanglingId")->GetComponent<TestUnit>()->head, nullptr);
    EXPECT_EQ(Resources::Load("UnknownLayer")->layer, 0);
    // a copy of a template with bad parts still works
    EXPECT_NE(Instantiate(Resources::Load("UnknownMethod")), nullptr);
}

// One asset with two problems gives two lines, in order, and is still handed out. That is why it
// has no entry in the table of single-line cases.
TEST_F(BadDataTest, DataAssetProblemsAreReportedAndTheAssetKeepsItsDefaults) {
    AssetRef<TestEffect> a = Resources::LoadAsset<TestEffect>("BadAsset");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->damage, 1.0f);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"BadAsset.json: $.damage: expected float, got string \"lots\"",
                                                    "BadAsset.json: $.templateRoot: local ids work only inside a template"}));
}

TEST_F(BadDataTest, NamesThatLeaveTheAssetsFolderAreRefused) {
    // With "Templates" as the root, "../Levels/Level_1" points at a file that does exist, so only
    // the rule about names can refuse it.
    Resources::SetAssetsDir(AssetsRoot("good") + "/Templates");
    // The names cover climbing out, absolute paths, doubled and trailing slashes, the empty name,
    // dot parts, backslashes and a drive letter. "a/../Goblin" would end up inside the folder
    // again and is refused all the same: the spelling counts, not where it leads.
    const char* names[] = {"../Levels/Level_1", "/etc/passwd", "Data//Effects/Fire", "", "./Goblin", "a/../Goblin",
                           "..\\Levels\\Level_1", "C:/Goblin", "Goblin/"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        log->lines.clear();
        EXPECT_EQ(Resources::Load(n), nullptr);
        EXPECT_EQ(Resources::LoadAsset(n), nullptr);
        // One line from each of the two loaders.
        ASSERT_EQ(log->lines.size(), 2u);
        EXPECT_EQ(log->lines[0], Format("Resources.Load: refused the name \"{0}\" (names are relative to the assets "
                                        "folder and may not leave it)",
                                        n));
    }
    EXPECT_NE(Resources::Load("Goblin"), nullptr);  // the folder itself still works
}

TEST_F(BadDataTest, CheckerListsEveryProblemOfTheFolder) {
    AssetCheckResult r = CheckAssets();
    // The 18 cases of the table plus BadAsset.json and Other.json.
    EXPECT_EQ(r.files, 20);
    std::vector<std::string> lines;
    for (const DataProblem& p : r.problems) lines.push_back(ToText(p));
    // Looks for each line instead of comparing the whole list, because the folder also holds files
    // outside the table, such as BadAsset with its two problems.
    for (const BadCase& c : kBadCases) EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    // the asset's own check (Other.json has count 4)
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Other.json: $: count 4 is above 3"), lines.end());
    EXPECT_TRUE(log->lines.empty()) << "the checker collects instead of logging";
}

TEST_F(BadDataTest, CheckerIsCleanOnGoodAssets) {
    Resources::SetAssetsDir(AssetsRoot("good"));
    AssetCheckResult r = CheckAssets();
    // Adding a file to the "good" folder changes this number.
    EXPECT_EQ(r.files, 11);
    for (const DataProblem& p : r.problems) ADD_FAILURE() << ToText(p);
}

// ---- nesting depth ------------------------------------------------------------

// levels objects deep, the innermost holding inner ("" : nothing more)
std::string NestedTemplate(int levels, const std::string& inner = "") {
    std::string text;
    // Starts at 1 because the innermost object is written separately: 3 levels give L1 holding L2
    // holding Leaf. An inner text takes the place of Leaf, so it sits at level 3 under 2 wrappers.
    for (int i = 1; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    text += inner.empty() ? R"({"name": "Leaf"})" : inner;
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

// The path has one step less than the object's level, as the root is level 1: ChildPath(2) is
// "$.children[0].children[0]", the object at level 3.
std::string ChildPath(int levels) {
    std::string path = "$";
    for (int i = 0; i < levels; ++i) path += ".children[0]";
    return path;
}

// Follows only the first child, which is enough for the single chains that NestedTemplate writes.
// A lone object has height 1, and the argument must not be null.
int Height(const Transform* t) {
    int h = 1;
    while (t->childCount() > 0) {
        t = t->GetChild(0);
        ++h;
    }
    return h;
}

class DeepNestingTest : public DataFixture {
protected:
    // Writes one file below the temporary folder, creating its directory first. The stream is a
    // temporary that closes at the end of its statement, so the text is complete on disk before
    // anything loads it. Binary mode keeps the bytes as given, which the tests of byte positions
    // rely on.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileSystem::CreateDirectories(FileSystem::DirectoryOf(dir / name)));
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    TempDir dir;
};

TEST_F(DeepNestingTest, ObjectsStopAtTheDepthLimitWithOneLine) {
    // 300 objects nest 600 JSON levels deep: a text that may be read, with
    // more objects than may nest
    Write("Templates/Deep.json", NestedTemplate(300));
    // 200 levels copied at level 100 would reach level 299
    Write("Templates/Tall.json", NestedTemplate(200));
    // 99 wrappers, with the copy of Tall as the object at level 100.
    Write("Templates/OnTop.json", NestedTemplate(100, R"({"template": "Templates/Tall"})"));
    // With a limit of 256, a path of 256 steps names the object at level 257, the first one too
    // many.
    const std::string deepLine = "Templates/Deep.json: " + ChildPath(kMaxTemplateDepth) +
                                 ": objects nest deeper than 256 levels here; this one and what it holds are left out";
    // ChildPath(99) is level 100, where Tall's 200 levels would end at 299.
    const std::string onTopLine = "Templates/OnTop.json: " + ChildPath(99) +
                                  ".template: template 'Templates/Tall' is 200 levels deep; here its objects would "
                                  "nest deeper than 256 levels, so it is left out";
    Resources::SetAssetsDir(dir.path());

    GameObject* deep = Resources::Load("Templates/Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(Height(deep->transform()), kMaxTemplateDepth);
    GameObject* onTop = Resources::Load("Templates/OnTop");
    ASSERT_NE(onTop, nullptr);
    // A copied template that does not fit is left out whole, not cut at level 256, so only the 99
    // wrappers remain.
    EXPECT_EQ(Height(onTop->transform()), 99);
    EXPECT_EQ(log->lines, (std::vector<std::string>{deepLine, onTopLine}));
    // The deepest template that loads can also be copied at full height.
    GameObject* copy = Instantiate(deep);
    EXPECT_EQ(Height(copy->transform()), kMaxTemplateDepth);

    AssetCheckResult r = CheckAssets();
    std::vector<std::string> lines;
    for (const DataProblem& p : r.problems) lines.push_back(ToText(p));
    // The checker reports the same two lines in the same order; Tall, at 200 levels, has no
    // problem of its own.
    EXPECT_EQ(lines, (std::vector<std::string>{deepLine, onTopLine}));
}

// A text nested deeper than any reader may recurse (100,000 levels in 200 KB
// overflowed the stack of the parser's printers and of every reader) is
// refused whole, with one line, wherever it is read: template, data asset,
// main scene, checker. Inside a string the same brackets are only text.
TEST_F(DeepNestingTest, JsonNestedTooDeepIsRefusedWithOneLine) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Write("Templates/DeepList.json", R"({"name": "A", "layer": )" + deep + "}");
    Write("Data/DeepAsset.json", R"({"type": "TestEffect", "damage": {"a": )" + deep + "}}");
    // The file's own brace is level 1, so one bracket less than the limit lands exactly on the
    // limit.
    Write("Templates/AtTheLimit.json", R"({"name": "B", "tag": )" + std::string(kMaxJsonDepth - 1, '[') +
                                           std::string(kMaxJsonDepth - 1, ']') + "}");
    Write("Templates/InAString.json", R"({"name": ")" + std::string(100000, '[') + R"("})");
    Resources::SetAssetsDir(dir.path());
    // Byte positions count from 0. The text before the list is 23 bytes long and its brace is
    // level 1, so the bracket that goes one over the limit is number kMaxJsonDepth, at 23 +
    // kMaxJsonDepth - 1.
    auto line = [](const char* file, size_t at) {
        return Format("{0}: $: nested deeper than {1} levels at byte {2}", file, kMaxJsonDepth, at);
    };
    // the bracket that opens level 1025: the file's own braces count too
    const std::string listLine = line("Templates/DeepList.json", 23 + kMaxJsonDepth - 1);
    // Here 39 bytes come first and two braces are already open, so one bracket fewer is needed to
    // pass the limit.
    const std::string assetLine = line("Data/DeepAsset.json", 39 + kMaxJsonDepth - 2);

    EXPECT_EQ(Resources::Load("Templates/DeepList"), nullptr);
    EXPECT_EQ(Resources::LoadAsset("Data/DeepAsset"), nullptr);
    Scene scene(Scene::Kind::Live);
    EXPECT_EQ(Resources::LoadScene("Templates/DeepList", scene), nullptr);
    // LoadScene reports the file itself, although Load has already reported it, so the list line
    // appears twice.
    EXPECT_EQ(log->lines, (std::vector<std::string>{listLine, assetLine, listLine}));
    log->lines.clear();
    EXPECT_NE(Resources::Load("Templates/AtTheLimit"), nullptr);  // its one problem: "tag" is no key of an object
    EXPECT_EQ(log->lines.size(), 1u);
    ASSERT_NE(Resources::Load("Templates/InAString"), nullptr);
    EXPECT_EQ(Resources::Load("Templates/InAString")->name.size(), 100000u);

    AssetCheckResult r = CheckAssets();
    std::vector<std::string> lines;
    for (const DataProblem& p : r.problems) lines.push_back(ToText(p));
    EXPECT_NE(std::find(lines.begin(), lines.end(), listLine), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), assetLine), lines.end());
}

using HugeValueTest = DeepNestingTest;

// Names, keys and values of a file reach the log as short prefixes: a file
// of megabyte-long names cannot flood it.
TEST_F(HugeValueTest, LinesQuoteShortPrefixesOfWhatTheFileHolds) {
    const std::string huge(1u << 20, 'q');
    // Three long texts in one file: an unknown key, an unknown template and a name that climbs
    // out. Each gives one line.
    Write("Templates/Huge.json", R"({"name": "H", ")" + huge + R"(": 1, "children": [{"template": "Nope/)" + huge +
                                     R"("}, {"template": "../)" + huge + R"("}]})");
    Resources::SetAssetsDir(dir.path());
    ASSERT_NE(Resources::Load("Templates/Huge"), nullptr);
    ASSERT_EQ(log->lines.size(), 3u);
    for (const std::string& line : log->lines) {
        EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
        // The texts are 1048576, 1048581 and 1048579 bytes long. These shared first digits show
        // that the line gives the full size even though the text is cut.
        EXPECT_NE(line.find("... (10485"), std::string::npos) << line.substr(0, 400);
    }
}

using LinkTest = DeepNestingTest;

// A link inside the assets folder that leads out of it is refused like a name
// that leaves it, with one line, wherever it is named; the checker says so.
// A link that stays inside works.
TEST_F(LinkTest, LinksLeadingOutOfTheAssetsFolderAreRefused) {
    TempDir outside;
    std::ofstream(outside / "Secret.json") << R"({"name": "Secret"})";
    std::ofstream(outside / "Effect.json") << R"({"type": "TestEffect", "damage": 5})";
    Write("Templates/Inside.json", R"({"name": "Inside"})");
    Write("Templates/Holder.json", R"({"name": "Holder", "children": [{"template": "Templates/LinkOut"}]})");
    // Links to an absolute path, yet the target lies in the assets folder, so this one must keep
    // working.
    ASSERT_EQ(::symlink((dir / "Templates/Inside.json").c_str(), (dir / "Templates/LinkIn.json").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "Secret.json").c_str(), (dir / "Templates/LinkOut.json").c_str()), 0);
    // Write has put nothing into Data, so the folder has to be made before a link can go there.
    ASSERT_TRUE(FileSystem::CreateDirectories(dir / "Data"));
    // a relative link that climbs out
    const std::string climb = "../../.." + outside.path() + "/Effect.json";
    // A relative link is resolved from the folder that holds it, so the three steps up start at
    // Data. They have to reach the root for the absolute path after them to fit, which holds while
    // the temporary folder lies at most two levels below it.
    ASSERT_EQ(::symlink(climb.c_str(), (dir / "Data/EffectOut.json").c_str()), 0);
    // Here the folder is the link and the file in it is an ordinary one, so looking at the last
    // part of the path alone would miss it.
    ASSERT_EQ(::symlink(outside.path().c_str(), (dir / "Linked").c_str()), 0);
    Resources::SetAssetsDir(dir.path());
    // The reports name the fully resolved target, which can differ from the plain path when the
    // temporary folder is itself reached through a link.
    const std::string secret = std::filesystem::canonical(outside / "Secret.json").string();
    const std::string effect = std::filesystem::canonical(outside / "Effect.json").string();
    const std::string linkOut = "a link that leads outside the assets folder (to " + secret + ")";

    EXPECT_EQ(Resources::Load("Templates/LinkOut"), nullptr);
    EXPECT_EQ(Resources::LoadAsset("Data/EffectOut"), nullptr);
    EXPECT_EQ(Resources::Load("Linked/Secret"), nullptr);
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{
                  "Templates/LinkOut.json: $: refused: the file is " + linkOut,
                  "Data/EffectOut.json: $: refused: the file is a link that leads outside the assets folder (to " +
                      effect + ")",
                  "Linked/Secret.json: $: refused: the file is " + linkOut}));
    log->lines.clear();
    EXPECT_EQ(Resources::Load("Templates/LinkOut"), nullptr);  // said once
    ASSERT_NE(Resources::Load("Templates/LinkIn"), nullptr);
    EXPECT_EQ(Resources::Load("Templates/LinkIn")->name, "Inside");
    // Forgets the earlier refusal, so Holder meets LinkOut afresh. The refusal is then reported
    // once, at the place in Holder that names it, and not for LinkOut.json as well.
    Resources::UnloadAll();
    GameObject* holder = Resources::Load("Templates/Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Templates/Holder.json: $.children[0].template: template "
                                                    "'Templates/LinkOut' is refused: its file is " +
                                                    linkOut}));

    AssetCheckResult r = CheckAssets();
    std::vector<std::string> lines;
    for (const DataProblem& p : r.problems) lines.push_back(ToText(p));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Templates/LinkOut.json: $: the file is " + linkOut + "; the game refuses it"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Data/EffectOut.json: $: the file is a link that leads outside the assets folder (to " +
                            effect + "); the game refuses it"),
              lines.end());
    // A file behind a link has a valid name, so the checker must not complain about the name on
    // top of the link.
    for (const std::string& line : lines) EXPECT_EQ(line.find("cannot be used as an asset name"), std::string::npos);
}

TEST_F(DeepNestingTest, TemplatesNestedInEachOtherStopBeforeTheStackRunsOut) {
    // 200 templates, each 250 levels deep, each holding the next at its
    // innermost level: loading the first would recurse 50,000 objects deep.
    const int files = 200;
    for (int i = 0; i < files; ++i) {
        // The last file gets an empty inner text and so ends in a Leaf.
        std::string inner = i + 1 < files ? R"({"template": "Templates/Chain_)" + std::to_string(i + 1) + R"("})" : "";
        Write("Templates/Chain_" + std::to_string(i) + ".json", NestedTemplate(250, inner));
    }
    Resources::SetAssetsDir(dir.path());
    GameObject* first = Resources::Load("Templates/Chain_0");
    ASSERT_NE(first, nullptr);
    // Chain_1 would start at level 250 and has 249 levels of its own, far past 256, so it is left
    // out and only Chain_0's 249 wrappers remain.
    EXPECT_EQ(Height(first->transform()), 249);
    // The two limits work together: this one ends the descent from file to file, and the height
    // limit then drops each finished template from its holder on the way back up.
    EXPECT_TRUE(log->Contains(": templates nest in each other deeper than 1024 objects here; this one is left out"));
    EXPECT_TRUE(log->Contains("Templates/Chain_0.json: " + ChildPath(249) + ".template: template 'Templates/Chain_1' is "
                              "249 levels deep"));
}

}  // namespace
