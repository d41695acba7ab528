/*
 * Checks two time-driven animations against the curves they should trace: the icon that pops up
 * over the archer when an item is used, and the idle motions of a floating item. The icon tests
 * spawn through the archer, step frames to chosen moments of the icon's life and read the pose of
 * its inner item. The floating-item tests set the fields on an inactive object, activate it, and
 * recompute the expected pose from the same clock the component runs on.
 */
#include "game/level/ItemFloat.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/rendering/Texture2D.h"
#include "game/level/UsedItemObject.h"
#include "game/player/GameCamera.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class ItemAnimationTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        GameObject* cam = Create("GameCamera");
        // A tilted and turned camera makes the facing check meaningful: an icon left unrotated
        // would not match it.
        cam->transform()->SetRotation(Quaternion::Euler(30, 20, 0));
        camera = cam->AddComponent<GameCamera>();
        camera->SetEnabled(false);  // held still
        archer = Player(Vector3(1, 0, 2));
        archer->_usedItemObjectTemplate = Resources::Load("Templates/Level/UsedItem");
        StepFrames(1);
    }
    /// The icons over the archer, oldest first.
    std::vector<UsedItemObject*> Icons() const {
        std::vector<UsedItemObject*> out;
        // Children come in the order they were attached, which gives oldest first. An icon that
        // has asked for its destruction may still hang here until the frame ends, so it is left
        // out.
        for (Transform* child : archer->transform()->children())
            if (auto* icon = child->gameObject()->GetComponent<UsedItemObject>())
                if (!icon->IsDestroyRequested()) out.push_back(icon);
        return out;
    }
    static Transform* Item(const UsedItemObject* icon) { return icon->_usedItem->transform(); }

    GameCamera* camera = nullptr;
    Character* archer = nullptr;
};

TEST_F(ItemAnimationTest, UsedItemGrowsTurnsRisesHoversAndFliesOff) {
    auto sprite = std::make_shared<Texture2D>("Icon", 4, 4);
    archer->SpawnUsedItem(sprite);
    ASSERT_EQ(Icons().size(), 1u);
    UsedItemObject* icon = Icons()[0];
    EXPECT_EQ(icon->_spriteRenderer->sprite, sprite);
    EXPECT_EQ(Item(icon)->localScale(), Vector3::zero());
    const float start = Time::time;
    // Steps to a moment counted from the spawn, so calls have to come in rising order. The margin
    // of 1e-4 keeps rounding in the summed frame times from costing an extra frame.
    auto at = [&](float seconds) {
        while (Time::time - start < seconds - 1e-4f) StepFrames(1);
    };
    at(0.25f);
    // Growth and rise both take half a second, so at 0.25 s the item is at half size and at half
    // of its height of 4. The tolerances cover the frame grid.
    EXPECT_NEAR(Item(icon)->localScale().x, 0.5f, 0.04f);
    EXPECT_NEAR(Item(icon)->localPosition().y, 2.0f, 0.15f);
    // a quarter of 720 degrees about the vertical
    EXPECT_LT(Quaternion::Angle(Item(icon)->localRotation(), Quaternion::Euler(0, 180, 0)), 1.0f);
    // the root stays at the feet and faces the way the camera looks
    EXPECT_EQ(icon->transform()->localPosition(), Vector3::zero());
    EXPECT_NEAR(Vector3::Dot(icon->transform()->forward(), camera->transform()->forward()), 1.0f, 1e-4f);
    at(0.6f);
    EXPECT_FLOAT_EQ(Item(icon)->localScale().x, 1.0f);
    // From 0.5 s the item hovers upwards by 1 unit per 1.5 s: 0.1 s into the hover that is 4 +
    // 0.067.
    EXPECT_NEAR(Item(icon)->localPosition().y, 4.0f + 0.1f / 1.5f, 0.03f);
    at(1.1f);
    EXPECT_EQ(Item(icon)->localRotation(), Quaternion::identity());  // two whole turns, then square on
    at(1.9f);
    // 1.4 s into the hover the height is 4.933, still short of the fly-off that the next step
    // observes.
    EXPECT_NEAR(Item(icon)->localPosition().y, 4.0f + 1.4f / 1.5f, 0.03f);
    at(2.1f);  // flying off: higher and smaller
    EXPECT_GT(Item(icon)->localPosition().y, 6.0f);
    EXPECT_LT(Item(icon)->localScale().x, 0.8f);
    EXPECT_EQ(Icons().size(), 1u);
    at(2.35f);
    EXPECT_TRUE(Icons().empty());  // removed itself
}

TEST_F(ItemAnimationTest, TwoIconsWithinTheirLifetimeRunSideBySide) {
    // An icon without a sprite is enough here, since the test reads nothing but poses and counts.
    archer->SpawnUsedItem(nullptr);
    StepSeconds(1.0f);
    archer->SpawnUsedItem(nullptr);
    ASSERT_EQ(Icons().size(), 2u);
    StepSeconds(0.25f);
    const std::vector<UsedItemObject*> icons = Icons();
    // The first icon is now 1.25 s old and hovering at full size, the second 0.25 s old and half
    // grown, so neither has restarted or replaced the other.
    EXPECT_FLOAT_EQ(Item(icons[0])->localScale().x, 1.0f);
    EXPECT_NEAR(Item(icons[1])->localScale().x, 0.5f, 0.04f);
    EXPECT_GT(Item(icons[0])->localPosition().y, 4.0f);
    // This brings the first icon to 2.35 s, past its end, and the second to 1.35 s, still
    // hovering.
    StepSeconds(1.1f);
    ASSERT_EQ(Icons().size(), 1u);  // the first has gone
    EXPECT_EQ(Icons()[0], icons[1]);
}

class ItemFloatTest : public SceneFixture {
protected:
    // Returns the component on an inactive object, so a test can set the fields before Wake starts
    // it. The position is set before the component is added because the bobbing centre is taken
    // from it at creation.
    ItemFloat* Item(Vector3 localPosition = Vector3(0, 1, 0)) {
        GameObject* go = Create("Item");
        go->SetActive(false);
        go->transform()->SetLocalPosition(localPosition);
        auto* f = go->AddComponent<ItemFloat>();
        return f;
    }
    static void Wake(ItemFloat* f) { f->gameObject()->SetActive(true); }
};

TEST_F(ItemFloatTest, EachMotionFollowsItsFormula) {
    ItemFloat* bob = Item(Vector3(0, 1, 0));
    bob->Float = true;
    bob->floatAxis = ItemFloat::FloatAxis::X;
    bob->delta = 0.5f;
    bob->freq = 2.0f;
    ItemFloat* swing = Item();
    swing->LimitRotate = true;
    swing->rotateAxis = ItemFloat::RotationAxis::Z;
    swing->rotationAngle = 30.0f;
    swing->degreesPerSecond = 0.8f;
    ItemFloat* pulse = Item();
    pulse->Scale2D = true;
    pulse->scalingSpeed = 0.5f;
    pulse->scaleLength = 0.4f;
    pulse->targetScale = 1.0f;
    ItemFloat* eight = Item();
    eight->MoveInfinite = true;
    eight->yOffset = 0.5f;
    for (ItemFloat* f : {bob, swing, pulse, eight}) Wake(f);
    for (int i = 0; i < 50; ++i) {
        StepFrames(1);
        // Read after the step, so the formulas use the same time the components used in that
        // frame.
        const float t = Time::time;
        EXPECT_EQ(bob->transform()->localPosition(), Vector3(0.5f * std::cos(2.0f * t), 1, 0));
        // The swing runs from -30 to 30 degrees in 1 / 0.8 = 1.25 s and back again, easing at both
        // ends; at t = 0.625 the ping-pong is 0.5 and the angle 0.
        const float angle = Mathf::SmoothStep(-30.0f, 30.0f, Mathf::PingPong(t * 0.8f, 1.0f));
        EXPECT_EQ(swing->transform()->rotation(), Quaternion::Euler(0, 0, angle));
        // At t = 1 the ping-pong of 0.5 over a length of 0.4 has turned back to 0.3, giving a
        // scale of 1.3. The 2D pulse sets the depth to 0.
        const float p = Mathf::PingPong(t * 0.5f, 0.4f);
        EXPECT_EQ(pulse->transform()->localScale(), Vector3(p + 1, p + 1, 0));
        // A lying figure eight: at w = 0, k is 1 and x is 2, its right end; at a quarter turn x is
        // 0 and y is just the offset, the crossing point.
        const float w = t * 2.0f, k = 2.0f / (3.0f - std::cos(2.0f * w));
        EXPECT_EQ(eight->transform()->localPosition(), Vector3(2.0f * k * std::cos(w), 2.0f * k * std::sin(2.0f * w) / 2.0f + 0.5f, 0));
    }
}

TEST_F(ItemFloatTest, WhereTwoMotionsMeetOneWins) {
    // spin over swing: the angle keeps growing past the swing's half-range
    ItemFloat* spin = Item();
    spin->Rotate = true;
    spin->LimitRotate = true;
    spin->rotationAngle = 10.0f;
    spin->degreesPerSecond = 90.0f;
    // 3D pulse over 2D: depth grows too, and the sprite fades as it grows
    ItemFloat* pulse = Item();
    pulse->Scale2D = true;
    pulse->Scale3D = true;
    pulse->scaleLength = 0.5f;
    pulse->targetScale = 1.0f;
    auto* sprite = pulse->gameObject()->AddComponent<SpriteRenderer>();
    pulse->spriteRenderer = sprite;
    // figure-eight over bobbing
    ItemFloat* both = Item(Vector3(0, 3, 0));
    both->Float = true;
    both->MoveInfinite = true;
    for (ItemFloat* f : {spin, pulse, both}) Wake(f);
    StepSeconds(0.5f);
    const float t = Time::time;
    // After half a second the spin is near 45 degrees, well past the 10 the swing would allow.
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 90.0f * t, 0.5f);
    EXPECT_EQ(spin->eulers, Vector3(0, 90.0f * SceneFixture::kFrame, 0));
    const float p = Mathf::PingPong(t, 0.5f);
    EXPECT_EQ(pulse->transform()->localScale(), Vector3(p + 1, p + 1, p + 1));
    // The fade follows the growth: at p = 0.25 the alpha is 0.5, and at the full 0.5 the sprite is
    // clear.
    EXPECT_NEAR(sprite->color.a, 1.0f - p / 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(pulse->scalingTime, t);
    const float w = t * 2.0f, k = 2.0f / (3.0f - std::cos(2.0f * w));
    // The figure eight is drawn around the parent's origin with no offset, so the item's own
    // height of 3 does not show in the result.
    EXPECT_EQ(both->transform()->localPosition(), Vector3(2.0f * k * std::cos(w), 2.0f * k * std::sin(2.0f * w) / 2.0f, 0));
    EXPECT_EQ(both->position, Vector3(0, 3, 0));  // the bobbing centre taken when created
}

}  // namespace
