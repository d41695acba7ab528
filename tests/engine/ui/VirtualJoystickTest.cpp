#include <gtest/gtest.h>

#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using namespace uitest;

class VirtualJoystickTest : public UIFixture {
protected:
    static constexpr float kRadius = 100.0f;  // canvas units
    const Vector2 kBase{540, 400};

    void SetUp() override {
        UIFixture::SetUp();
        AddEventSystem();
        canvas = MakeCanvas(*scene);
    }
    /// A touch area over the lower half of the screen with a 200×200 base at kBase.
    VirtualJoystick* MakeStick(JoystickType type, float deadZone = 0.0f) {
        RectTransform* area = Element("stick", canvas->transform(), {0, 0}, {540, 480}, {1080, 960});
        AddImage(area, Color::clear());
        GameObject* go = area->gameObject();
        go->SetActive(false);
        auto* js = go->AddComponent<VirtualJoystick>();
        js->joystickType = type;
        js->deadZone = deadZone;
        js->background = Element("base", area->transform(), {0, 0}, kBase, {2 * kRadius, 2 * kRadius});
        AddImage(js->background, Color::white(), "UI/Ring")->raycastTarget = false;
        js->handle = Element("handle", js->background->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        AddImage(js->handle, Color::white(), "UI/Circle")->raycastTarget = false;
        go->SetActive(true);
        StepFrames(1);
        return js;
    }
    static Vector2 Centre(const RectTransform* rt) {
        Vector3 c = rt->worldCenter();
        return {c.x * 2.0f, c.y * 2.0f};  // back to canvas units
    }
    Canvas* canvas = nullptr;
};

TEST_F(VirtualJoystickTest, ValuesAreTheOffsetOverTheRadiusClampedToOneAndZeroInTheDeadZone) {
    struct Case {
        Vector2 offset;  // finger from the base centre, canvas units
        float deadZone;
        Vector2 expected;
    };
    const Case cases[] = {
        {{50, 0}, 0.0f, {0.5f, 0}},
        {{0, -100}, 0.0f, {0, -1}},
        {{-30, 40}, 0.0f, {-0.3f, 0.4f}},
        {{300, 0}, 0.0f, {1, 0}},                  // beyond the rim: length 1
        {{100, 100}, 0.0f, {0.70711f, 0.70711f}},  // normalised, not clamped per axis
        {{10, 10}, 0.2f, {0, 0}},                  // inside the dead zone
        {{20, 0}, 0.2f, {0, 0}},                   // on its edge
        {{30, 0}, 0.2f, {0.3f, 0}},                // beyond it: the plain value
    };
    for (const Case& c : cases) {
        VirtualJoystick* js = MakeStick(JoystickType::Fixed, c.deadZone);
        Down(kBase + Vector2(0, 0));
        Move(kBase + c.offset);
        EXPECT_NEAR(js->Horizontal(), c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(js->Vertical(), c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(js->handle->anchoredPosition.x, c.expected.x * kRadius, 0.1f);
        EXPECT_NEAR(js->handle->anchoredPosition.y, c.expected.y * kRadius, 0.1f);
        Up();
        EXPECT_EQ(js->Direction(), Vector2(0, 0));
        EXPECT_EQ(js->handle->anchoredPosition, Vector2(0, 0));
        Object::DestroyImmediate(js->gameObject());
    }
}

TEST_F(VirtualJoystickTest, AQuickLiftAndNewPressWithinOneFrameSteersFromTheNewPress) {
    VirtualJoystick* js = MakeStick(JoystickType::Floating);
    Down({300, 400});
    Move({250, 400});
    ASSERT_LT(js->Horizontal(), 0.0f);
    PointerUp();  // lifted and put down again elsewhere before the next frame
    const Vector2 again = Px({700, 400});
    PointerDown(again.x, again.y);
    StepFrames(2);
    EXPECT_TRUE(js->isHeld());
    EXPECT_EQ(Centre(js->background), Vector2(700, 400));
    Move({760, 400});
    EXPECT_NEAR(js->Horizontal(), 0.6f, 1e-3f);
}

TEST_F(VirtualJoystickTest, ATouchDownAwayFromAFixedBaseSteersAtOnce) {
    VirtualJoystick* js = MakeStick(JoystickType::Fixed);
    Down(kBase + Vector2(0, 60));
    EXPECT_NEAR(js->Vertical(), 0.6f, 1e-3f);
    EXPECT_EQ(Centre(js->background), kBase);
}

TEST_F(VirtualJoystickTest, FloatingBaseAppearsUnderTheFingerAndHidesOnRelease) {
    VirtualJoystick* js = MakeStick(JoystickType::Floating);
    GameObject* base = js->background->gameObject();
    EXPECT_FALSE(base->activeSelf());
    const Vector2 finger{300, 700};
    Down(finger);
    EXPECT_TRUE(base->activeSelf());
    EXPECT_EQ(Centre(js->background), finger);
    EXPECT_EQ(js->Direction(), Vector2(0, 0));
    Move(finger + Vector2(-50, 0));
    EXPECT_NEAR(js->Horizontal(), -0.5f, 1e-3f);
    Up();
    EXPECT_FALSE(base->activeSelf());
    EXPECT_EQ(js->Direction(), Vector2(0, 0));
    // a reset while the stick is hidden (a level reset) leaves no base behind for the next show
    Down(finger);
    js->gameObject()->SetActive(false);
    js->ResetInput();
    Up();
    js->gameObject()->SetActive(true);
    EXPECT_FALSE(base->activeSelf());
}

TEST_F(VirtualJoystickTest, DynamicBaseFollowsTheFingerPastOneRadius) {
    VirtualJoystick* js = MakeStick(JoystickType::Dynamic);
    const Vector2 finger{540, 500};
    Down(finger);
    Move(finger + Vector2(80, 0));  // inside the threshold: the base stays
    EXPECT_EQ(Centre(js->background), finger);
    Move(finger + Vector2(250, 0));  // 1.5 radii beyond it: the base is dragged along
    EXPECT_EQ(Centre(js->background), finger + Vector2(150, 0));
    EXPECT_NEAR(js->Horizontal(), 1.0f, 1e-4f);
    Move(finger + Vector2(150, 0));  // back towards it: the offset counts from the moved base
    EXPECT_NEAR(js->Horizontal(), 0.0f, 1e-4f);
}

TEST_F(VirtualJoystickTest, InvisibleStickKeepsWorkingAndHidingItMidDragResetsIt) {
    VirtualJoystick* js = MakeStick(JoystickType::Fixed);
    js->EnableVisual(false);
    EXPECT_EQ(js->background->GetComponent<Image>()->color, Color(1, 1, 1, 0));
    EXPECT_EQ(js->handle->GetComponent<Image>()->color, Color(1, 1, 1, 0));
    Down(kBase + Vector2(100, 0));
    EXPECT_NEAR(js->Horizontal(), 1.0f, 1e-4f);
    js->gameObject()->SetActive(false);  // hidden while the finger is down: no release comes
    EXPECT_EQ(js->Direction(), Vector2(0, 0));
    Up();
    js->gameObject()->SetActive(true);
    EXPECT_EQ(js->Direction(), Vector2(0, 0));
    js->EnableVisual(true);
    EXPECT_EQ(js->handle->GetComponent<Image>()->color, Color::white());
    Down(kBase + Vector2(0, 50));
    js->ResetInput();
    EXPECT_EQ(js->Direction(), Vector2(0, 0));
}

}  // namespace
