/*
 * Drives a LevelController through a level's life in a built scene: preparing the enemies and the
 * chest, handing over the path, and the possible endings. Init ranks the enemies by distance and
 * raises their levels, and sizes the chest from the levels they had before. OnFinish leads either
 * straight to the win screen or, with a chest, through a walk and a tapping phase, while OnBoss
 * starts the boss fight. The tests place objects first, then call Init or StartLevel, then step
 * frames and read the state of player, camera, input and screens.
 */
#include "game/core/LevelController.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CharacterData.h"
#include "game/level/ChestController.h"
#include "game/level/FinishLine.h"
#include "game/player/PlayerCharacter.h"
#include "tests/game/core/FlowScene.h"

namespace {

class LevelControllerTest : public FlowFixture {
protected:
    // The scene and its test level must be up before the extra controller is created. The last
    // frame runs that controller's start, which hands its empty path to the player; a test that
    // wants its own path sets it after this, or it would be replaced.
    void SetUp() override {
        FlowFixture::SetUp();
        BuildScene();
        StepFrames(2);  // the test level loads
        level = Create("Level")->AddComponent<LevelController>();
        StepFrames(1);  // its start hands its (empty) path to the player
    }
    /// An enabled enemy of level 1 at distance from the origin along x.
    Character* Enemy(float distance, int lvl = 1) {
        GameObject* go = Create("Enemy");
        go->transform()->SetPosition({distance, 0, 0});
        auto* data = go->AddComponent<CharacterData>();
        data->stats.health = 10;
        data->level = lvl;
        Character* c = go->AddComponent<Character>();
        c->_characterData = data;
        data->Init(c);
        // Adding the figure to the shared enemies is what makes the controller's Init and endings
        // find it; the controller is never given the enemies directly.
        enemies->Add(c);
        return c;
    }
    // Also assigns the chest to the level, which makes OnFinish take the chest ending instead of
    // winning at once.
    ChestController* Chest(Vector3 at) {
        GameObject* go = Create("Chest");
        go->transform()->SetPosition(at);
        auto* chest = go->AddComponent<ChestController>();
        level->chest = chest;
        return chest;
    }
    // Shots at the chest are counted by their medium haptic pulse. The count runs over all
    // requests so far, so callers compare it with a number taken beforehand.
    int Taps() const {
        return static_cast<int>(std::count_if(haptics->requests.begin(), haptics->requests.end(),
                                              [](const auto& r) { return r.preset == HapticPreset::MediumImpact; }));
    }
    LevelController* level = nullptr;
};

TEST_F(LevelControllerTest, EnemiesAreRaisedByTheirDistanceRank) {
    // Deliberately unsorted, so that ranking by order of creation would give other levels than
    // ranking by distance.
    const float distances[] = {5, 1, 3, 9, 7, 2, 4};
    std::vector<Character*> made;
    for (float d : distances) made.push_back(Enemy(d));
    level->Init();
    // by distance 1, 2, 3, 4, 5, 7, 9: raised 0, 0, 0, 0, 1, 1, 1
    const int expected[] = {2, 1, 1, 2, 2, 1, 1};
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->characterData()->level, expected[i]) << distances[i];
    EXPECT_TRUE(player->character);  // the archer was spawned first
}

TEST_F(LevelControllerTest, RaisesGrowByOneForEveryThreeAfterTheFourth) {
    std::vector<Character*> made;
    for (int i = 0; i < 11; ++i) made.push_back(Enemy(static_cast<float>(10 + i)));
    level->Init();
    // For zero-based rank i the raise equals (i - 1) / 3 in whole numbers: rank 4 gives 1, rank 7
    // gives 2 and rank 10 gives 3.
    const int raise[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(made[static_cast<size_t>(i)]->characterData()->level, 1 + raise[i]) << i;
}

TEST_F(LevelControllerTest, EnemyOrderComparesDistancesFromTheOrigin) {
    Character* a = Enemy(3);
    Character* b = Enemy(4);
    Character* c = Enemy(0);
    // A negative coordinate on another axis shows that the full length counts: (0, -3, 0) and (3,
    // 0, 0) are both 3 away and compare as equal.
    c->transform()->SetPosition({0, -3, 0});  // as far as a, another way
    EXPECT_LT(LevelController::EnemyOrder(a, b), 0);
    EXPECT_GT(LevelController::EnemyOrder(b, a), 0);
    EXPECT_EQ(LevelController::EnemyOrder(a, c), 0);
}

TEST_F(LevelControllerTest, ChestCountsTheEnemiesLevelsBeforeTheRaise) {
    for (float d : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) Enemy(d, 2);  // the fifth is raised to 3
    ChestController* chest = Chest({0, 0, 20});
    level->Init();
    // Five enemies of level 2 give 10, plus 1 makes 11. Counting after the raise would give 2 * 4
    // + 3 + 1 = 12. The money is ten times the chest level, 110, and one shot is worth a tenth of
    // it, 11.
    EXPECT_EQ(chest->level, 2 * 5 + 1);
    EXPECT_EQ(chest->money, 110);
    EXPECT_EQ(chest->moneyPerShoot, 11);
}

TEST_F(LevelControllerTest, FinishWithoutAChestWinsAtOnceAndEndsTracking) {
    Character* creep = Enemy(5);
    // Switched on first, so that finding it off at the end shows a change and not a default.
    settings->playerParameters.projectileTracking = true;
    core->StartLevel();
    level->OnFinish();
    EXPECT_FALSE(settings->playerParameters.projectileTracking);
    EXPECT_FALSE(creep->gameObject()->activeSelf());
    EXPECT_TRUE(Visible(ui->_winScreen.Get()));
}

TEST_F(LevelControllerTest, BossEndingSwitchesOffTheCreepsAndStartsTheFight) {
    Character* creep = Enemy(5);
    Character* boss = Enemy(8);
    // This flag alone sets the two enemies apart: the boss stays active while the ordinary one is
    // switched off.
    boss->isBoss = true;
    core->StartLevel();
    level->OnBoss();
    EXPECT_FALSE(creep->gameObject()->activeSelf());
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_FALSE(player->pathFollowerEnabled());
    EXPECT_EQ(camera->state, CameraState::Boss3D);
}

TEST_F(LevelControllerTest, ChestEndingWalksToTheCentreTurnsForwardThenTapsShoot) {
    PathFollower* follower = player->_pathFollower.Get();
    auto* path = Create("Path")->AddComponent<SplinePath>();
    path->SetControlPoints({{0, 0, 0}, {0, 0, 100}});
    player->SetPath(path);
    // From 90 to the 99 % mark of a 100 unit path are 9 units, which take 1.125 s at 8 units/s.
    // The 0.5 s, the single frame and the 0.7 s stepped below add up to just more than that.
    follower->SetDistance(90);
    ChestController* chest = Chest({0, 0, 110});
    core->StartLevel();
    PlayerCharacter* archer = player->character.Get();
    archer->transform()->SetLocalPosition({2, 0, -1});
    archer->transform()->SetLocalEulerAngles({0, 340, 0});  // 20 degrees left of the path
    const int taps0 = Taps();

    level->OnFinish();
    EXPECT_EQ(player->controlType(), ControlType::Slide);
    EXPECT_FALSE(input->EnableInputs);
    EXPECT_FALSE(archer->AttackEnabled);
    EXPECT_FALSE(archer->MoveEnabled);
    EXPECT_EQ(camera->state, CameraState::Chest);
    EXPECT_FLOAT_EQ(camera->lerpPositionMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(camera->lerpRotationMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(player->pathSpeed(), 8.0f);  // the control speed
    EXPECT_EQ(level->chestShoots, 1);

    StepSeconds(0.5f);  // half the turn, the short way round
    // DeltaAngle folds the angle into the range around zero, so 350 reads as -10. Turning the long
    // way, from 340 down to 0, would stand at 170 at this point.
    const float yaw = Mathf::DeltaAngle(0, archer->transform()->localEulerAngles().y);
    EXPECT_NEAR(yaw, -10.0f, 0.5f);
    // The offset starts at a length of about 2.24, the root of 5, so this bound only checks that
    // the archer does not drift away from the centre.
    EXPECT_LT(archer->transform()->localPosition().magnitude(), 2.3f);

    PointerDown(10, 10);  // a tap during the walk does not shoot
    StepFrames(1);
    PointerUp();
    EXPECT_EQ(Taps(), taps0);

    StepSeconds(0.7f);  // 9 units at 8 units/s: at 99 % the archer stands
    EXPECT_EQ(player->controlType(), ControlType::Tap);
    EXPECT_EQ(archer->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(archer->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(archer->state, CharacterState::Idle);

    for (int i = 0; i < 3; ++i) {  // every frame with a new press shoots
        PointerDown(10, 10);
        StepFrames(1);
        // Releasing before the next round makes each PointerDown a new press.
        PointerUp();
        StepFrames(1);
    }
    EXPECT_EQ(Taps(), taps0 + 3);

    for (int i = 0; i < 10; ++i) chest->DropMoney();  // the arrows' hits
    StepFrames(1);
    PointerDown(10, 10);  // an empty chest takes no more shots
    StepFrames(1);
    PointerUp();
    EXPECT_EQ(Taps(), taps0 + 3);
    // The two checks enclose the delay before the win screen: still hidden after 0.9 s and a few
    // frames, shown 0.15 s later, so it is about one second.
    StepSeconds(0.9f);
    EXPECT_FALSE(Visible(ui->_winScreen.Get()));
    StepSeconds(0.15f);
    EXPECT_TRUE(Visible(ui->_winScreen.Get()));
}

TEST_F(LevelControllerTest, ChestEndingAtTheStandingPointTapsAtOnceAndAGoneChestEndsIt) {
    auto* path = Create("Path")->AddComponent<SplinePath>();
    path->SetControlPoints({{0, 0, 0}, {0, 0, 100}});
    player->SetPath(path);
    // 99.5 of 100 is already past the 99 % mark, so there is no walk: OnFinish itself switches to
    // tapping and centres the archer, before any frame is stepped.
    player->_pathFollower->SetDistance(99.5f);
    ChestController* chest = Chest({0, 0, 110});
    core->StartLevel();
    player->character->transform()->SetLocalPosition({1, 0, 1});
    level->OnFinish();
    EXPECT_EQ(player->controlType(), ControlType::Tap);
    EXPECT_EQ(player->character->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(log->Contains("NOTE: ShootAtChest. Need to chech on object different angles random point selection"));

    // The chest disappears instead of being emptied. The ending must treat that as finished too,
    // or the level would never be won.
    Object::Destroy(chest->gameObject());
    StepFrames(2);
    StepSeconds(1);
    EXPECT_TRUE(Visible(ui->_winScreen.Get()));
}

TEST_F(LevelControllerTest, StartHandsThePathToThePlayer) {
    auto* path = Create("LevelPath")->AddComponent<SplinePath>();
    path->SetControlPoints({{0, 0, 0}, {0, 0, 40}});
    GameObject* go = Create("Level2");
    // The object stays inactive until the path is assigned, so the controller's start, which runs
    // after activation, already finds it.
    go->SetActive(false);
    go->AddComponent<LevelController>()->levelPath = path;
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(player->_pathFollower->path(), path);
    // The player does not begin at the very start of the path: 0.05 of 40 units is 2 units in.
    EXPECT_FLOAT_EQ(player->GetPathPercent(), 0.05f);
}

TEST_F(LevelControllerTest, TutorialsFollowTheSwitchInOrder) {
    GameObject* a = Create("A");
    GameObject* b = Create("B");
    // The null entry sits between the two objects, so b only changes if the loop skips the gap and
    // goes on.
    level->tutorialsObjects = {a, nullptr, b};
    level->EnableTutorials(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    level->EnableTutorials(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(LevelControllerTest, FinishLineCallsItsBindingsOnceWhenTheArcherEnters) {
    GameObject* lineObject = Create("FinishLine");
    lineObject->transform()->SetPosition({0, 1, 10});
    lineObject->AddComponent<BoxCollider>()->isTrigger = true;
    lineObject->GetComponent<BoxCollider>()->size = {10, 2, 0.5f};
    auto* line = lineObject->AddComponent<FinishLine>();
    line->onPlayerEnter.Add({level->gameObject(), "LevelController.OnFinish", {}});

    // a passer-by that is not the archer does nothing
    GameObject* other = Create("Other");
    // Has a body and a trigger capsule like the archer below, but no PlayerCharacter, and stands
    // right on the line. Contact alone must not fire it.
    other->AddComponent<Rigidbody>()->useGravity = false;
    other->AddComponent<CapsuleCollider>()->isTrigger = true;
    other->transform()->SetPosition({0, 0, 10});
    StepFrames(2);
    EXPECT_FALSE(line->fired());

    // the archer's trigger capsule on a body without gravity, as authored
    GameObject* figure = Create("Archer");
    figure->transform()->SetPosition({0, 0, 5});
    figure->AddComponent<Rigidbody>()->useGravity = false;
    auto* capsule = figure->AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->center = {0, 1, 0};
    figure->AddComponent<PlayerCharacter>();
    core->StartLevel();
    // 60 steps of 0.2 carry the archer from z = 5 to 17, across the line at 10. A step is shorter
    // than the box's depth of 0.5, so the archer cannot jump over the trigger between two frames.
    for (int i = 0; i < 60; ++i) {
        figure->transform()->SetPosition(figure->transform()->position() + Vector3(0, 0, 0.2f));
        StepFrames(1);
    }
    EXPECT_TRUE(line->fired());
    EXPECT_TRUE(Visible(ui->_winScreen.Get()));  // OnFinish without a chest
    EXPECT_EQ(data->Level(), 2);  // won once, not twice
    // Leaves the trigger and enters it again. A second call of the bindings would win again and
    // move the saved level past 2.
    figure->transform()->SetPosition({0, 0, 0});
    StepFrames(2);
    figure->transform()->SetPosition({0, 0, 10});
    StepFrames(2);
    EXPECT_EQ(data->Level(), 2);
}

}  // namespace
