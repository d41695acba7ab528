/*
 * Runs the game's chest template through hits and checks what it pays, how it moves and when it
 * takes hits at all. The fixture puts an armed archer at z -10 and registers him with the player
 * manager. A test then places enemies, copies the chest and usually calls Init, which settles
 * level and money from the figures present. Hits come either straight from DropMoney or from
 * arrows that fly through the physics. Payment shows as soon as DropMoney returns, while wobble,
 * health bar and arrow flight need frames to be stepped first.
 */
#include "game/level/ChestController.h"

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/ui/CharacterBar.h"
#include "game/ui/SlidingFill.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class ChestTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        archer = ArmedArcher(Vector3(0, 0, -10));
        auto* controller = Create("PlayerController")->AddComponent<PlayerController>();
        controller->SetEnabled(false);
        // The static_cast checks nothing at run time: it relies on ArmedArcher making a
        // PlayerCharacter.
        controller->character = static_cast<PlayerCharacter*>(archer);
        playerManager->PlayerController = controller;
        // The bow is equipped in the frame after Arm, so this frame lets every test start with an
        // archer ready to shoot.
        StepFrames(1);
    }
    /// The game's chest template at position.
    ChestController* Chest(Vector3 position = Vector3::zero()) {
        // Init is left to the caller, because enemies have to stand in the scene before it adds up
        // their levels.
        GameObject* copy = Instantiate(Resources::Load("Templates/Level/Chest"), position, Quaternion::identity());
        EXPECT_NE(copy, nullptr);
        return copy ? copy->GetComponent<ChestController>() : nullptr;
    }
    /// Money paid by each of n hits.
    std::vector<int> Hits(ChestController* chest, int n) {
        std::vector<int> paid;
        for (int i = 0; i < n; ++i) {
            const int before = data->Money();
            chest->DropMoney();
            // Read before any frame is stepped, so the difference is the pay of this hit alone.
            paid.push_back(data->Money() - before);
            StepFrames(3);
        }
        return paid;
    }
    // Counts the pooled copies of one effect type whose object is switched on; idle copies stay in
    // the list and add 0.
    int ShownCount(VFXType type) const {
        int n = 0;
        for (auto& copy : vfx->m_Instances[static_cast<size_t>(type)]) n += copy->Effect->activeSelf();
        return n;
    }
    // Scale alone stands for the pose, so a wobble shows as a difference from the value taken at
    // rest; rotation has to be compared separately.
    static Vector3 Pose(const ChestController* chest) { return chest->chest->transform()->localScale(); }

    Character* archer = nullptr;
};

// Level 4 is 1 + 2 from the enemies plus 1 from the archer, which gives 40 money and 4 per shot.
// Each hit takes 4 off first and pays what is left: 36, then 32, down to 0 on the tenth, 180 in
// all.
TEST_F(ChestTest, AChestOfLevelFourPaysNineTenthsOfItsMoneyDownToZero) {
    Enemy("Goblin", Vector3(0, 0, 30), 100.0f, 1);
    Enemy("Orc", Vector3(0, 0, 40), 100.0f, 2);
    ChestController* chest = Chest();
    chest->Init();
    EXPECT_EQ(chest->level, 4);
    EXPECT_EQ(chest->playerLevel, 1);
    EXPECT_EQ(chest->money, 40);
    EXPECT_EQ(chest->baseMoney(), 40);
    EXPECT_EQ(chest->moneyPerShoot, 4);
    CharacterBar* bar = chest->_characterBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->_characterLevel->text, "lvl.4");

    const int start = data->Money();
    std::vector<int> paid = Hits(chest, 5);
    StepSeconds(0.3f);  // the health fill glides to half
    // Five hits leave 20 of 40, hence the fill at 0.5.
    EXPECT_EQ(bar->_healthBarFill->rectTransform()->anchoredPosition,
              SlidingFill::Position(bar->_maxOffsetPosition, 0.5f));
    EXPECT_EQ(ShownCount(VFXType::Blast_Money_Big), 0);
    for (int p : Hits(chest, 5)) paid.push_back(p);
    EXPECT_EQ(paid, (std::vector<int>{36, 32, 28, 24, 20, 16, 12, 8, 4, 0}));
    EXPECT_EQ(data->Money() - start, 180);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    bool big = false;
    for (auto& copy : vfx->m_Instances[static_cast<size_t>(VFXType::Blast_Money_Big)])
        big |= copy->Effect->activeSelf() && copy->Effect->transform()->position() == Vector3(0, 1.5f, 0);
    EXPECT_TRUE(big);
}

// Money at the top of its range stays there, in memory and in the file,
// however much a chest pays on top.
TEST_F(ChestTest, MoneyAtTheTopStaysThereAfterAChest) {
    data->SetMoney(2147483647);
    ChestController* chest = Chest();
    chest->Init();
    // Set after Init, which would replace it with 10 for this level 1 chest. The first hit alone
    // pays 1999999999, far more than fits on top of a full int.
    chest->money = 2000000000;
    chest->moneyPerShoot = 1;
    Hits(chest, 3);
    EXPECT_EQ(data->Money(), 2147483647);
    EXPECT_NE(ReadUserDataFile().find(R"("money":2147483647,)"), std::string::npos) << ReadUserDataFile();
}

TEST_F(ChestTest, WithoutEnemiesALevelOneArcherFindsALevelOneChestThatTakesOneShot) {
    ChestController* chest = Chest();
    chest->Init();
    EXPECT_EQ(chest->level, 1);
    EXPECT_EQ(chest->money, 10);
    EXPECT_EQ(chest->GetChestShoots(), 1);
    // the set held no levels at Init: still one shot when the archer grows
    archer->characterData()->ChangeLevel(3);
    EXPECT_EQ(chest->GetChestShoots(), 1);
    EXPECT_EQ(Hits(chest, 10), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

// The expected shots follow 1 + 9 * gained / 3, where 3 is the enemies' level sum: one level
// gained gives 4, two give 7. From three on the count stays at 10.
TEST_F(ChestTest, ShotsRiseFromOneToTenAsTheArcherReachesTheChestsLevel) {
    struct Case {
        int levelsGained;
        int shots;
    };
    // enemies 1 + 2 and the archer at 1: a chest of level 4
    const Case cases[] = {{0, 1}, {1, 4}, {2, 7}, {3, 10}, {5, 10}};
    Enemy("Goblin", Vector3(0, 0, 30), 100.0f, 1);
    Enemy("Orc", Vector3(0, 0, 40), 100.0f, 2);
    ChestController* chest = Chest();
    chest->Init();
    int gained = 0;
    for (const Case& c : cases) {
        // ChangeLevel takes a step and not a target, so the levels already gained are subtracted;
        // the last case adds 5 - 3 = 2.
        archer->characterData()->ChangeLevel(c.levelsGained - gained);
        gained = c.levelsGained;
        EXPECT_EQ(chest->GetChestShoots(), c.shots) << "levels gained: " << c.levelsGained;
    }
}

TEST_F(ChestTest, OnlyAnArrowOnTheProjectileLayerPaysAndIsTakenBack) {
    ProjectileManager* pool = Pool(5);
    ChestController* chest = Chest(Vector3(0, 0, 0));
    chest->Init();
    StepFrames(1);  // the pool fills

    // a body on the projectile layer without a projectile
    FigureSetup s;
    s.enlist = false;
    GameObject* stray = Figure("Stray", Vector3(0, 0, -6), s)->gameObject();
    Object::DestroyImmediate(stray->GetComponent<Character>());
    stray->layer = LayerMask::NameToLayer("Projectile");
    StepFrames(1);
    // Moved in only after a frame at z -6, so the body enters the chest as a fresh contact with
    // its layer already set.
    stray->transform()->SetPosition(Vector3(0, 0, 0));
    StepFrames(2);
    EXPECT_EQ(chest->money, 10);
    Object::Destroy(stray);

    // an arrow taken off the projectile layer in flight
    bow->AttackAtPoint(Vector3(0, 0.7f, 0));
    ASSERT_EQ(Flying(pool).size(), 1u);
    GameObject* offLayer = Flying(pool)[0]->gameObject();
    offLayer->layer = LayerMask::NameToLayer("Default");
    StepSeconds(1.0f);
    EXPECT_EQ(chest->money, 10);
    // The layer goes back before Free, since the pool may hand the same arrow to the next shot,
    // which has to count as a hit.
    offLayer->layer = LayerMask::NameToLayer("Projectile");
    for (Projectile* p : Flying(pool)) p->Free();

    // the archer's arrow
    bow->AttackAtPoint(Vector3(0, 0.7f, 0));
    ASSERT_EQ(Flying(pool).size(), 1u);
    const int money = data->Money();
    StepSeconds(1.0f);
    EXPECT_EQ(chest->money, 9);
    EXPECT_EQ(data->Money() - money, 9);
    EXPECT_TRUE(Flying(pool).empty());  // back in the pool
}

// The second hit lands six frames into the first wobble, while the model is still off its rest
// pose. If a wobble took the pose it found as its rest, the chest would end up deformed or tilted.
TEST_F(ChestTest, TwoQuickHitsWobbleTogetherAndTheModelReturnsToRest) {
    ChestController* chest = Chest();
    chest->Init();
    const Vector3 rest = Pose(chest);
    chest->DropMoney();
    StepFrames(6);
    EXPECT_NE(Pose(chest), rest);
    chest->DropMoney();
    StepFrames(6);
    EXPECT_NE(Pose(chest), rest);
    EXPECT_NE(chest->chest->transform()->localEulerAngles(), Vector3::zero());
    StepSeconds(0.5f);
    EXPECT_EQ(Pose(chest), rest);
    EXPECT_EQ(chest->chest->transform()->localRotation(), Quaternion::identity());
}

TEST_F(ChestTest, AChestWithoutABarStillPaysAndWobbles) {
    ChestController* chest = Chest();
    Object::Destroy(chest->_characterBar->gameObject());
    // Destroy takes effect with the frame; only then does the chest's reference read as empty, as
    // Init must find it.
    StepFrames(1);
    ASSERT_FALSE(chest->_characterBar);
    chest->Init();
    const Vector3 rest = Pose(chest);
    const int money = data->Money();
    chest->DropMoney();
    StepFrames(5);
    EXPECT_NE(Pose(chest), rest);
    EXPECT_EQ(data->Money() - money, 9);
}

TEST_F(ChestTest, AChestWithItsBarOffTakesNoHits) {
    ProjectileManager* pool = Pool(5);
    ChestController* chest = Chest();
    StepFrames(1);
    chest->EnableBar(false);
    EXPECT_FALSE(chest->_characterBar->gameObject()->activeSelf());
    EXPECT_FALSE(chest->GetComponent<Collider>()->enabled());
    const int money = chest->money;
    bow->AttackAtPoint(Vector3(0, 0.7f, 0));
    StepSeconds(1.0f);
    EXPECT_EQ(chest->money, money);
    chest->EnableBar(true);
    EXPECT_TRUE(chest->_characterBar->gameObject()->activeSelf());
    EXPECT_TRUE(chest->GetComponent<Collider>()->enabled());
    (void)pool;
}

TEST_F(ChestTest, TheHKeyWobblesTheChest) {
    ChestController* chest = Chest();
    StepFrames(1);
    const Vector3 rest = Pose(chest);
    Input::SetKey(KeyCode::H, true);
    StepFrames(1);
    Input::SetKey(KeyCode::H, false);
    StepFrames(5);
    EXPECT_NE(Pose(chest), rest);
    // Init is not called here, so the money stands at 100 instead of the 10 a level 1 chest gets.
    EXPECT_EQ(chest->money, 100);  // no pay
}

}  // namespace
