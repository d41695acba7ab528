/*
 * Checks how JSON files become templates and data assets, and how templates and live objects are
 * copied. Load builds an object tree once, in a scene that is not live, and hands out that same
 * tree each time; Instantiate copies it into the live scene, where Awake runs. The rule tested
 * most is about references: one that points inside the copied tree must point at the copy's own
 * part, while one that points outside stays as it was. The fixture selects the "good" folder and
 * unloads everything after each test, so no test sees another's templates.
 */
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/TestTypes.h"

namespace {

class TemplateTest : public DataFixture {};

// Finds a descendant by its slash-separated path below go. It gives null when there is none, and
// many tests use the result directly, so a renamed part in an asset file crashes them instead of
// failing a check.
Transform* Child(GameObject* go, const char* path) { return go->transform()->Find(path); }

TEST_F(TemplateTest, LoadGivesACachedDormantTemplateWhoseHooksNeverRun) {
    GameObject* goblin = Resources::Load("Templates/Goblin");
    ASSERT_NE(goblin, nullptr);
    // The same pointer, not an equal object: the second call reads nothing new.
    EXPECT_EQ(Resources::Load("Templates/Goblin"), goblin);
    EXPECT_EQ(goblin->name, "Goblin");
    EXPECT_EQ(goblin->layer, 2);  // "Enemy"
    ASSERT_NE(goblin->scene(), nullptr);
    // Awake belongs to live scenes, which is why the unit's counter below is still 0.
    EXPECT_FALSE(goblin->scene()->IsLive());
    auto* unit = goblin->GetComponent<TestUnit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->awakeCount, 0);
    EXPECT_EQ(unit->label, "goblin");
    EXPECT_FLOAT_EQ(unit->stats.health, 40.0f);
    EXPECT_EQ(unit->stats.armor, 2);
    EXPECT_EQ(unit->stats.resist, (std::vector<float>{0.5f, 0.25f}));
    // The file names these targets by local id. They must already be resolved to real parts of
    // this very tree, here a child and the unit itself.
    EXPECT_EQ(unit->head.Get(), Child(goblin, "Head"));
    EXPECT_EQ(unit->buddy.Get(), unit);
    EXPECT_EQ(Child(goblin, "Head")->localPosition(), Vector3(0, 1.5f, 0));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(TemplateTest, TypedLoadGivesTheRootsComponent) {
    EXPECT_EQ(Resources::Load<TestUnit>("Templates/Goblin"), Resources::Load("Templates/Goblin")->GetComponent<TestUnit>());
    // The template exists but its root has no such component, so the typed form gives null.
    EXPECT_EQ(Resources::Load<TestReceiver>("Templates/Goblin"), nullptr);
    // Asking for a GameObject gives the root itself, not a component of it.
    EXPECT_EQ(Resources::Load<GameObject>("Templates/Goblin"), Resources::Load("Templates/Goblin"));
}

TEST_F(TemplateTest, MissingTemplateIsNullWithoutWaiting) {
    EXPECT_EQ(Resources::Load("Levels/Level_99"), nullptr);
    EXPECT_EQ(Resources::Load("Templates/goblin"), nullptr);  // names are case-sensitive
}

TEST_F(TemplateTest, EveryFieldKindReadsFromJson) {
    GameObject* level = Resources::Load("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    auto* u = level->GetComponent<TestUnit>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->element, TestElement::Ice);
    // Colour channels come from bytes: 128 of 255 is about 0.502, not 0.5, so the expected value
    // has to be written as the same division.
    EXPECT_EQ(u->tint, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(u->facing, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(u->offset, Vector3(1, 2, 3));
    EXPECT_EQ(u->size, Vector2(2, 3));
    EXPECT_TRUE(u->flying);
    EXPECT_FLOAT_EQ(u->speed, 4.0f);
    EXPECT_EQ(u->layerIndex, 3);  // "Wall"
    // One bit for each named layer: layers 2 and 3 give 4 + 8 = 12.
    EXPECT_EQ(u->mask.value, (1 << 2) | (1 << 3));
    EXPECT_EQ(u->singleMask.value, 1 << 1);
    EXPECT_EQ(u->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(u->falloff.length(), 2);
    EXPECT_FLOAT_EQ(u->falloff.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(u->falloff.keys()[1].inTangent, -1.0f);
    EXPECT_EQ(u->glow.Evaluate(0.0f), Color(1, 0, 0, 1));
    EXPECT_EQ(u->glow.Evaluate(1.0f), Color(0, 0, 1, 1));
    // A template reference holds the cached template itself, not a copy of it.
    EXPECT_EQ(u->spawnTemplate.Get(), Resources::Load("Templates/Goblin"));
    ASSERT_EQ(u->effects.size(), 2u);
    EXPECT_FLOAT_EQ(u->effects[1]->damage, 2.0f);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(TemplateTest, InstantiatedCopyReferencesItsOwnPartsNotTheTemplates) {
    GameObject* goblin = Resources::Load("Templates/Goblin");
    auto* tUnit = goblin->GetComponent<TestUnit>();

    GameObject* copy = Instantiate(goblin);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, goblin);
    // The template stays in its own scene; the copy lands in the fixture's live one.
    EXPECT_EQ(copy->scene(), scene.get());
    auto* cUnit = copy->GetComponent<TestUnit>();
    ASSERT_NE(cUnit, nullptr);
    EXPECT_EQ(cUnit->head.Get(), Child(copy, "Head"));
    // A reference from a component to itself has to follow the copy as well.
    EXPECT_EQ(cUnit->buddy.Get(), cUnit);
    EXPECT_EQ(cUnit->effect.Get(), tUnit->effect.Get());  // assets are shared, not copied
    EXPECT_EQ(cUnit->stats.resist, tUnit->stats.resist);
    EXPECT_EQ(cUnit->secret(), 7);
    // the template keeps pointing at itself
    EXPECT_EQ(tUnit->head.Get(), Child(goblin, "Head"));
    EXPECT_EQ(tUnit->awakeCount, 0);
    // Awake ran once, with fields and references already in place
    EXPECT_EQ(cUnit->awakeCount, 1);
    EXPECT_EQ(cUnit->enableCount, 1);
    // The unit notes these two values during Awake. If fields or references were filled in
    // afterwards, they would show the defaults instead.
    EXPECT_EQ(cUnit->awakeLevel, 1);
    EXPECT_TRUE(cUnit->awakeHeadSet);
    EXPECT_EQ(copy->layer, goblin->layer);
    ASSERT_NE(Child(copy, "Body/Bow"), nullptr);
    EXPECT_EQ(Child(copy, "Body/Bow")->gameObject()->GetComponent<TestUnit>()->label, "bow");
}

TEST_F(TemplateTest, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
    GameObject* goblin = Resources::Load("Templates/Goblin");
    GameObject* a = Instantiate(goblin);
    GameObject* b = Instantiate(goblin);
    // Shared list storage would show up here: a now has 3 entries, while b must still have 2.
    a->GetComponent<TestUnit>()->stats.resist.push_back(9.0f);
    a->GetComponent<TestUnit>()->level = 4;
    EXPECT_EQ(b->GetComponent<TestUnit>()->stats.resist.size(), 2u);
    EXPECT_EQ(b->GetComponent<TestUnit>()->level, 1);
    EXPECT_EQ(goblin->GetComponent<TestUnit>()->level, 1);
    Object::Destroy(a);
    // The destruction is carried out in this step; before it, the check on b would prove nothing.
    StepFrames(1);
    EXPECT_EQ(b->GetComponent<TestUnit>()->head.Get(), Child(b, "Head"));
}

TEST_F(TemplateTest, NestedTemplatesWithOverridesAndIdsAcrossInstances) {
    GameObject* level = Resources::Load("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    GameObject* camp = Child(level, "Camp")->gameObject();
    GameObject* a = Child(camp, "Goblin A")->gameObject();
    GameObject* b = Child(camp, "Goblin B")->gameObject();
    GameObject* boss = Child(level, "Boss")->gameObject();
    // overrides touch only their instance
    EXPECT_EQ(a->GetComponent<TestUnit>()->level, 1);
    EXPECT_EQ(b->GetComponent<TestUnit>()->level, 5);
    // An override can reach a part deep inside the instance, and the sibling made from the same
    // template keeps "bow".
    EXPECT_EQ(Child(b, "Body/Bow")->gameObject()->GetComponent<TestUnit>()->label, "longbow");
    EXPECT_EQ(Child(a, "Body/Bow")->gameObject()->GetComponent<TestUnit>()->label, "bow");
    EXPECT_EQ(boss->GetComponent<TestUnit>()->level, 9);
    EXPECT_EQ(boss->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(b->transform()->localPosition(), Vector3(-1, 0, 0));
    // each instance's inner references point into that instance
    EXPECT_EQ(b->GetComponent<TestUnit>()->head.Get(), Child(b, "Head"));
    EXPECT_EQ(boss->GetComponent<TestUnit>()->head.Get(), Child(boss, "Head"));
    // the camp's "#first" names its first instance; the level's "#boss" the boss instance
    EXPECT_EQ(camp->GetComponent<TestUnit>()->buddy.Get(), a->GetComponent<TestUnit>());
    auto* lu = level->GetComponent<TestUnit>();
    // The same field means different things at each level: the level's head is the whole boss,
    // while the boss's own head is its part named Head.
    EXPECT_EQ(lu->head.Get(), boss->transform());
    ASSERT_EQ(lu->waypoints.size(), 3u);
    // A list of references keeps the file's order and can mix plain objects with instances of
    // templates.
    EXPECT_EQ(lu->waypoints[0].Get(), Child(level, "Start")->gameObject());
    EXPECT_EQ(lu->waypoints[1].Get(), boss);
    EXPECT_EQ(lu->waypoints[2].Get(), camp);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

// A copy dresses the template it copies: "under" hangs new objects on the
// copy's inner parts, "palette" swaps the copied meshes' colours, and the
// template itself stays as it was.
TEST_F(TemplateTest, ACopyHangsObjectsOnInnerPartsAndSwapsItsColours) {
    GameObject* dressed = Resources::Load("Templates/Dressed");
    ASSERT_NE(dressed, nullptr);
    // Reads the colour of the mesh at a path. A missing part or renderer gives the clear colour,
    // so a broken asset fails the comparison instead of crashing the test.
    auto color = [](GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        MeshRenderer* r = t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
        return r ? r->material.color : Color::clear();
    };
    Transform* crown = Child(dressed, "Body/Head/Crown");
    ASSERT_NE(crown, nullptr);
    // An object hung on an inner part brings its own children along.
    EXPECT_NE(Child(dressed, "Body/Head/Crown/Jewel"), nullptr);
    EXPECT_EQ(Child(dressed, "Cape")->parent(), dressed->transform());
    const Color purple(128.0f / 255.0f, 64.0f / 255.0f, 192.0f / 255.0f, 1.0f);
    EXPECT_EQ(color(dressed, "Body"), purple);
    // One palette entry recolours every copied mesh that has the colour, not just the first.
    EXPECT_EQ(color(dressed, "Body/Hand"), purple);
    EXPECT_EQ(color(dressed, "Body/Head"), Color(0.9f, 0.8f, 0.1f));  // not in the palette
    EXPECT_EQ(color(dressed, "Body/Head/Crown"), Color(0.2f, 0.6f, 0.2f));  // the copy's own new parts keep theirs
    GameObject* painted = Resources::Load("Templates/Painted");
    // This is the very green that became purple in the dressed copy. The Crown has the same green
    // and kept it, so the palette applies to the copied meshes alone. Finding green here also
    // shows that recolouring the copy did not reach the template's material.
    EXPECT_EQ(color(painted, "Body"), Color(0.2f, 0.6f, 0.2f));
    EXPECT_EQ(Child(painted, "Body/Head/Crown"), nullptr);
    // an instance carries the dressing along
    GameObject* copy = Instantiate(dressed);
    EXPECT_EQ(color(copy, "Body"), purple);
    EXPECT_NE(Child(copy, "Body/Head/Crown/Jewel"), nullptr);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(TemplateTest, InstantiatingANestedLevelRemapsEveryInternalReference) {
    GameObject* level = Resources::Load("Levels/Level_1");
    GameObject* copy = Instantiate(level, nullptr, Vector3(0, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    GameObject* boss = Child(copy, "Boss")->gameObject();
    auto* lu = copy->GetComponent<TestUnit>();
    EXPECT_EQ(lu->head.Get(), boss->transform());
    EXPECT_EQ(lu->waypoints[1].Get(), boss);
    EXPECT_EQ(lu->waypoints[2].Get(), Child(copy, "Camp")->gameObject());
    // Event targets are references too and must move to the copy's receiver; otherwise the copy
    // would call into the dormant template.
    EXPECT_EQ(lu->onDone[0].target.Get(), Child(copy, "Receiver")->gameObject());
    // references outside the copied tree (another template's root) stay
    EXPECT_EQ(lu->spawnTemplate.Get(), Resources::Load("Templates/Goblin"));
    GameObject* campA = Child(copy, "Camp/Goblin A")->gameObject();
    EXPECT_EQ(Child(copy, "Camp")->gameObject()->GetComponent<TestUnit>()->buddy.Get(),
              campA->GetComponent<TestUnit>());
    EXPECT_EQ(boss->GetComponent<TestUnit>()->awakeCount, 1);
    EXPECT_TRUE(boss->GetComponent<TestUnit>()->awakeHeadSet);
}

TEST_F(TemplateTest, PlacementOverloads) {
    GameObject* goblin = Resources::Load("Templates/Goblin");
    GameObject* parent = Create("Parent");
    // The parent is moved and turned so that local and world placement give different results.
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));

    GameObject* local = Instantiate(goblin, parent->transform());
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    // With only a parent given, the position counts as local, so the copy sits right at its
    // parent.
    EXPECT_EQ(local->transform()->localPosition(), Vector3(0, 0, 0));

    GameObject* world = Instantiate(goblin, parent->transform(), Vector3(0, 0, 5), Quaternion::identity());
    EXPECT_EQ(world->transform()->parent(), parent->transform());
    // Position and rotation are world values even with a parent. Taken as local, (0, 0, 5) would
    // end up 5 units from the parent at (10, 0, 0).
    EXPECT_EQ(world->transform()->position(), Vector3(0, 0, 5));
    EXPECT_EQ(world->transform()->rotation(), Quaternion::identity());

    GameObject* root = Instantiate(goblin, Vector3(1, 2, 3), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(root->transform()->parent(), nullptr);
    // Without a parent the copy is a root of the scene, and local and world placement are the
    // same.
    EXPECT_EQ(root->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(TemplateTest, CopyingALiveObjectKeepsOutsideReferencesAndInactiveState) {
    GameObject* target = Create("Target");
    GameObject* original = Create("Original");
    // A child, so the reference to it below must follow the copy; target is a separate root and
    // must not.
    GameObject* part = Create("Part", original->transform());
    auto* u = original->AddComponent<TestUnit>();
    u->level = 6;
    u->head = part->transform();
    u->spawnTemplate = target;
    // The target is the copied root itself, so in the copy this has to name the copy.
    u->onDone.Add({original, "TestReceiver.Ping", {}});
    original->SetActive(false);

    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // The copy starts inactive like its original, which puts off Awake until SetActive below.
    EXPECT_FALSE(copy->activeSelf());
    auto* cu = copy->GetComponent<TestUnit>();
    EXPECT_EQ(cu->awakeCount, 0);  // inactive: not woken yet
    EXPECT_EQ(cu->level, 6);
    EXPECT_EQ(cu->head.Get(), Child(copy, "Part"));
    EXPECT_EQ(cu->spawnTemplate.Get(), target);  // outside the copy: kept
    EXPECT_EQ(cu->onDone[0].target.Get(), copy);
    copy->SetActive(true);
    EXPECT_EQ(cu->awakeCount, 1);
    // Waking late still finds the copied fields in place.
    EXPECT_EQ(cu->awakeLevel, 6);
}

TEST_F(TemplateTest, ReferencesInsideAnArrayOfRecordsPointAtTheCopysOwnParts) {
    GameObject* outside = Create("Outside");
    GameObject* original = Create("Original");
    GameObject* a = Create("A", original->transform());
    GameObject* b = Create("B", a->transform());
    auto* unit = b->AddComponent<TestUnit>();
    auto* route = original->AddComponent<TestRoute>();
    // Each stop is a different mix: both references inside the tree, one of them null, and one
    // outside beside one inside. Each reference must therefore be decided separately, not once for
    // the record.
    route->stops = {{a->transform(), unit, 1.0f}, {b->transform(), nullptr, 2.0f}, {outside->transform(), unit, 3.0f}};

    GameObject* copy = Instantiate(original);
    auto* cr = copy->GetComponent<TestRoute>();
    ASSERT_EQ(cr->stops.size(), 3u);
    Transform* ca = Child(copy, "A");
    Transform* cb = Child(copy, "A/B");
    auto* cunit = cb->gameObject()->GetComponent<TestUnit>();
    EXPECT_EQ(cr->stops[0].at.Get(), ca);
    EXPECT_EQ(cr->stops[0].unit.Get(), cunit);
    EXPECT_EQ(cr->stops[1].at.Get(), cb);
    // A null reference stays null in the copy.
    EXPECT_EQ(cr->stops[1].unit.Get(), nullptr);
    EXPECT_EQ(cr->stops[2].at.Get(), outside->transform());  // outside the copy: kept
    EXPECT_EQ(cr->stops[2].unit.Get(), cunit);
    EXPECT_FLOAT_EQ(cr->stops[2].wait, 3.0f);
    EXPECT_EQ(route->stops[0].at.Get(), a->transform());  // the original keeps its own
}

TEST_F(TemplateTest, AComponentMarkedForDestroyThisFrameIsNotCopied) {
    GameObject* original = Create("Original");
    auto* unit = original->AddComponent<TestUnit>();
    auto* route = original->AddComponent<TestRoute>();
    route->stops = {{original->transform(), unit, 1.0f}};
    // Only marks the component; it is still attached to the original while the copy is made below.
    Object::Destroy(unit);

    GameObject* copy = Instantiate(original);
    EXPECT_EQ(copy->GetComponent<TestUnit>(), nullptr);
    auto* cr = copy->GetComponent<TestRoute>();
    ASSERT_NE(cr, nullptr);
    ASSERT_EQ(cr->stops.size(), 1u);
    // The other reference in the same record is still remapped, although the unit beside it has no
    // counterpart in the copy.
    EXPECT_EQ(cr->stops[0].at.Get(), copy->transform());
    // Carries out the destruction, after which the reference to the original's unit reads as null.
    StepFrames(1);
    EXPECT_EQ(original->GetComponent<TestUnit>(), nullptr);
    EXPECT_EQ(copy->GetComponent<TestUnit>(), nullptr);
    EXPECT_EQ(cr->stops[0].unit.Get(), nullptr);  // it named the original's, which is gone
}

TEST_F(TemplateTest, DisabledBehaviourStaysDisabledInTheCopy) {
    GameObject* original = Create("Original");
    auto* u = original->AddComponent<TestUnit>();
    u->SetEnabled(false);
    GameObject* copy = Instantiate(original);
    auto* cu = copy->GetComponent<TestUnit>();
    EXPECT_FALSE(cu->enabled());
    // The disabled state has to be in place before the copy could be enabled; disabling it
    // afterwards would leave a count of 1.
    EXPECT_EQ(cu->enableCount, 0);
}

TEST_F(TemplateTest, InstantiatingAComponentReturnsTheCopysComponent) {
    GameObject* goblin = Resources::Load("Templates/Goblin");
    // The unit sits on an inner part of the template, not on its root, and is passed as const:
    // copying does not need to change the original.
    const TestUnit* bow = Child(goblin, "Body/Bow")->gameObject()->GetComponent<TestUnit>();
    TestUnit* copy = Instantiate(bow);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bow);
    EXPECT_EQ(copy->label, "bow");
    // The result is the counterpart on the copied object, so callers need not search the copy for
    // it.
    EXPECT_EQ(copy->gameObject()->name, "Bow");
}

TEST_F(TemplateTest, UnregisteredComponentsAreLeftOutWithOneLine) {
    GameObject* original = Create("Original");
    original->AddComponent<TestUnregistered>();
    original->AddComponent<TestUnit>();
    GameObject* a = Instantiate(original);
    Instantiate(original);
    EXPECT_EQ(a->GetComponent<TestUnregistered>(), nullptr);
    EXPECT_NE(a->GetComponent<TestUnit>(), nullptr);
    // Two copies were made but only one line is logged: the type is reported once, not for each
    // copy.
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0],
              "Instantiate: component type TestUnregistered is not registered for copying; copies go without it");
}

TEST_F(TemplateTest, NullOriginalLogsAndGivesNull) {
    // The cast gives the null a type, since a bare nullptr does not say what kind of original is
    // meant.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(log->Contains("Instantiate: the original object is null"));
}

TEST_F(TemplateTest, DataAssetsAreLoadedOnceSharedAndTyped) {
    AssetRef<TestEffect> fire = Resources::LoadAsset<TestEffect>("Data/Effects/Fire");
    ASSERT_TRUE(fire);
    // An asset's name is the path it was asked for, relative to the assets folder.
    EXPECT_EQ(fire->assetName(), "Data/Effects/Fire");
    EXPECT_FLOAT_EQ(fire->damage, 3.0f);
    EXPECT_EQ(fire->element, TestElement::Fire);
    EXPECT_EQ(fire->templateRoot.Get(), Resources::Load("Templates/Goblin"));
    ASSERT_TRUE(fire->next);
    EXPECT_EQ(fire->next->element, TestElement::Ice);  // by number
    // The reference held by one asset and a direct load must give the same object, so a change to
    // it is seen everywhere.
    EXPECT_EQ(fire->next.Get(), Resources::LoadAsset<TestEffect>("Data/Effects/Ice").Get());
    // the template's unit holds the very same asset
    EXPECT_EQ(Resources::Load("Templates/Goblin")->GetComponent<TestUnit>()->effect.Get(), fire.Get());
    // asked for as another type: empty
    EXPECT_FALSE(Resources::LoadAsset<TestOtherAsset>("Data/Effects/Fire"));
    // a template is not a data asset and the other way round
    EXPECT_EQ(Resources::Load("Data/Effects/Fire"), nullptr);
}

TEST_F(TemplateTest, AssetsMayNameEachOtherInACircle) {
    AssetRef<TestEffect> ping = Resources::LoadAsset<TestEffect>("Data/Effects/Ping");
    ASSERT_TRUE(ping);
    ASSERT_TRUE(ping->next);
    EXPECT_FLOAT_EQ(ping->next->damage, 6.0f);
    // Ping names a second asset, which names Ping again. Loading must hand out the asset it has
    // already begun, or the circle would not end.
    EXPECT_EQ(ping->next->next.Get(), ping.Get());
    Resources::UnloadAll();  // held on (the sanitizer run sees no leak)
    // Unloading must not pull assets away from someone who still holds one, including those
    // reached only through it.
    EXPECT_EQ(ping->next->next.Get(), ping.Get());
}

// Unlike Load, this builds directly in the given scene without a dormant template in between.
// Awake must still wait until fields and references are filled in, as the checks below show.
TEST_F(TemplateTest, MainSceneLoadsStraightIntoTheLiveScene) {
    GameObject* main = Resources::LoadScene("scenes/Main", *scene);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->scene(), scene.get());
    auto* u = main->GetComponent<TestUnit>();
    EXPECT_EQ(u->awakeCount, 1);
    EXPECT_TRUE(u->awakeHeadSet);
    EXPECT_EQ(u->head.Get(), Child(main, "Child"));
    // The search covers the live scene, so this confirms that the loaded object is really part of
    // it.
    EXPECT_EQ(scene->FindObjectOfType<TestUnit>(), u);
}

}  // namespace

#include "engine/data/DebugDump.h"

namespace {

// The dump writes names where the object holds numbers or pointers: layer 2 as "Enemy", a part of
// the same tree as "@" and its name, and an asset by its asset name. Each check prints the whole
// dump when it fails.
TEST_F(TemplateTest, DebugDumpShowsFieldsAndReferencesByName) {
    std::string dump = DumpObject(Resources::Load("Templates/Goblin"));
    EXPECT_NE(dump.find("\"layer\": \"Enemy\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"label\": \"goblin\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"head\": \"@Head\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"effect\": \"Data/Effects/Fire\""), std::string::npos) << dump;
    // Children are dumped too: Bow lies two levels below the root.
    EXPECT_NE(dump.find("\"name\": \"Bow\""), std::string::npos) << dump;
    std::string asset = DumpAsset(Resources::LoadAsset("Data/Effects/Fire").get());
    // Assets write enum values by name as well.
    EXPECT_NE(asset.find("\"element\": \"Fire\""), std::string::npos) << asset;
}

}  // namespace
