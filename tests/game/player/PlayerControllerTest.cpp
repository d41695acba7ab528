#include "game/player/PlayerController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerCharacter.h"
#include "tests/game/GameFixture.h"

namespace {

class PlayerControllerTest : public GameFixture {
protected:
    PlayerController* MakeController() {
        GameObject* go = Create("PlayerController");
        go->transform()->SetPosition({0, 0, 5});
        return go->AddComponent<PlayerController>();
    }
};

TEST_F(PlayerControllerTest, SpawnCopiesTheTemplateOntoTheController) {
    PlayerController* pc = MakeController();
    Scene store(Scene::Kind::Dormant);
    GameObject* tmpl = store.CreateGameObject("Hero");
    tmpl->transform()->SetPosition({3, 0, 0});
    tmpl->AddComponent<PlayerCharacter>();
    pc->characterTemplate = tmpl;

    pc->SpawnCharacter();
    ASSERT_TRUE(pc->character);
    EXPECT_NE(pc->character->gameObject(), tmpl);
    EXPECT_EQ(pc->character->transform()->parent(), pc->transform());
    EXPECT_EQ(pc->character->transform()->position(), Vector3(0, 0, 5));

    // a second spawn replaces the first figure at the end of the frame
    Ref<PlayerCharacter> first = pc->character;
    pc->SpawnCharacter();
    StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(pc->character);
}

TEST_F(PlayerControllerTest, TemplateWithoutPlayerCharacterStillGivesAFigure) {
    PlayerController* pc = MakeController();
    Scene store(Scene::Kind::Dormant);
    pc->characterTemplate = store.CreateGameObject("Statue");
    pc->SpawnCharacter();
    ASSERT_TRUE(pc->character);
    EXPECT_EQ(pc->character->gameObject()->name, "Statue");
    EXPECT_TRUE(log->Contains("SpawnCharacter: the character template 'Statue' has no PlayerCharacter"));
}

}  // namespace
