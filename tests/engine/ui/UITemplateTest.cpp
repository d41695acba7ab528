/*
 * Loads an authored menu template from the test assets and checks that instances come out wired.
 * One test drives the button and slider and reads the handler calls collected by TestReceiver,
 * then looks at the joystick and the log. The other checks that an instance's button refers to
 * that instance's own image. Widgets are looked up by their path below the instantiated root.
 */
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/data/TestTypes.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

class UITemplateTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Resources::SetAssetsDir(std::string(FW_SOURCE_DIR) + "/tests/engine/ui/assets");
        // The call list is static and outlives a test, so calls left by an earlier one would break
        // the exact comparisons.
        TestReceiver::Calls().clear();
    }
    void TearDown() override {
        Resources::UnloadAll();
        UIFixture::TearDown();
    }
    // The path is relative to root and does not include root's own name. Gives null when nothing
    // lies there.
    GameObject* Find(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(UITemplateTest, AuthoredScreenLoadsAndItsButtonCallsItsBoundHandlers) {
    GameObject* menu = Instantiate(Resources::Load("Templates/Menu"));
    ASSERT_NE(menu, nullptr);
    StepFrames(1);
    // the button sits 1100 units above the bottom centre (above the stick's half): pixels (270, 550..650)
    PointerDown(270, 600);
    PointerUp();
    StepFrames(2);
    // The whole list is compared, so the order of the two handlers counts, as does each running
    // once for the click.
    EXPECT_EQ(TestReceiver::Calls(), (std::vector<std::string>{"Receiver.Add(2)", "Receiver.Ping"}));

    auto* slider = Find(menu, "Canvas/Speed")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);  // authored 40, kept in range
    // Drops the button's calls, so the next comparison sees only what the slider sends.
    TestReceiver::Calls().clear();
    // The bound handler receives 7 for 7.4, the value after rounding rather than the argument.
    slider->SetValue(7.4f);
    EXPECT_EQ(TestReceiver::Calls(), (std::vector<std::string>{"Receiver.Scale(7)"}));

    auto* stick = Find(menu, "Canvas/Stick")->GetComponent<VirtualJoystick>();
    ASSERT_NE(stick->background.Get(), nullptr);
    EXPECT_EQ(stick->handle->sizeDelta, Vector2(120, 120));
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());  // floating: hidden until touched

    // the unknown sprite said so once and drew plain
    bool said = false;
    for (const std::string& line : log->lines) said |= line.find("NoSuchSprite") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(Find(menu, "Canvas/Speed")->GetComponent<Image>()->sprite, nullptr);
}

TEST_F(UITemplateTest, CopiesKeepTheirOwnWidgetsAndSprites) {
    GameObject* tmpl = Resources::Load("Templates/Menu");
    GameObject* a = Instantiate(tmpl);
    auto* play = Find(a, "Canvas/Play")->GetComponent<Image>();
    ASSERT_NE(play->sprite, nullptr);
    EXPECT_EQ(play->sprite->name, "UI/Button");
    EXPECT_EQ(play->type, Image::Type::Sliced);
    auto* button = Find(a, "Canvas/Play")->GetComponent<Button>();
    // Compares pointers: the reference must lead to the image inside this copy, not to the
    // template's.
    EXPECT_EQ(button->targetGraphic.Get(), play);
    EXPECT_EQ(Find(a, "Canvas/Play")->GetComponent<RectTransform>()->anchoredPosition, Vector2(0, 1100));
}

}  // namespace
