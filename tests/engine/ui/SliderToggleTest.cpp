/*
 * Checks the value rules of Slider and Toggle, and how both respond to a simulated pointer. The
 * fixture adds an event system and a canvas before each test, and the tests build their widgets
 * under that canvas. MakeSlider records slider notifications in the shared notified vector, which
 * the table test clears before each step, so a step sees only its own. Pointer positions are given
 * in canvas units and halved to screen pixels by UIFixture, which steps a frame after each press,
 * move or release.
 */
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using namespace uitest;

class SliderToggleTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        AddEventSystem();
        canvas = MakeCanvas(*scene);
    }
    /// A 600×60 slider centred at canvas (540, 960): x 240..840, with a fill and a handle.
    Slider* MakeSlider(float min, float max, bool whole) {
        RectTransform* rt = Element("slider", canvas->transform(), {0, 0}, {540, 960}, {600, 60});
        AddImage(rt, Color::white());
        GameObject* go = rt->gameObject();
        go->SetActive(false);  // fields first, as loading does, then wake
        auto* s = go->AddComponent<Slider>();
        s->minValue = min;
        s->maxValue = max;
        s->wholeNumbers = whole;
        RectTransform* area = Stretched("fillArea", rt->transform());
        s->fillRect = Stretched("fill", area->transform());
        RectTransform* handleArea = Stretched("handleArea", rt->transform());
        s->handleRect = Element("handle", handleArea->transform(), {0, 0}, {0, 0}, {40, 0});
        go->SetActive(true);
        // Added after the slider wakes, so the recording starts with the finished slider and holds
        // nothing from its setup.
        s->onValueChangedEvent.AddListener([this](float v) { notified.push_back(v); });
        return s;
    }
    Canvas* canvas = nullptr;
    std::vector<float> notified;
};

TEST_F(SliderToggleTest, SliderKeepsItsValueInRangeAndNotifiesOnlyChanges) {
    struct Step {
        const char* call;
        float argument;
        float value;
        std::vector<float> notified;  // since the previous step
    };
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        std::vector<Step> steps;
    };
    // Steps run in order on one slider, so each starts from the value the last one left. In the
    // floats case the silent 7 is cut to 4 by the new maximum, which does notify. The minimum then
    // rises to 4.5, above that maximum, and the value is expected to follow the minimum. With
    // whole numbers, 3.4 rounds to the 3 already held, so nothing is sent, while normalized 0.55
    // of 0..10 gives 5.5 and rounds to 6.
    const Case cases[] = {
        {"floats", 0, 10, false,
         {{"SetValue", 5, 5, {5}},
          {"SetValue", 5, 5, {}},
          {"SetValue", 12, 10, {10}},
          {"SetValue", -3, 0, {0}},
          {"SetValueWithoutNotify", 7, 7, {}},
          {"SetMaxValue", 4, 4, {4}},
          {"SetMinValue", 4.5f, 4.5f, {4.5f}}}},
        {"whole numbers", 0, 10, true,
         {{"SetValue", 2.6f, 3, {3}},
          {"SetValue", 3.4f, 3, {}},
          {"SetNormalizedValue", 0.55f, 6, {6}},
          {"SetValue", 2.5f, 2, {2}}}},  // halves to even
        {"whole numbers switched on later", 0, 10, false,
         {{"SetValue", 2.6f, 2.6f, {2.6f}}, {"SetWholeNumbers", 1, 3, {3}}}},
    };
    for (const Case& c : cases) {
        Slider* s = MakeSlider(c.min, c.max, c.whole);
        for (const Step& st : c.steps) {
            notified.clear();
            std::string call = st.call;
            // A name missing from this chain calls nothing, and the step would then only check the
            // previous value, so a new kind of step needs its own branch.
            if (call == "SetValue") s->SetValue(st.argument);
            else if (call == "SetValueWithoutNotify") s->SetValueWithoutNotify(st.argument);
            else if (call == "SetMaxValue") s->SetMaxValue(st.argument);
            else if (call == "SetMinValue") s->SetMinValue(st.argument);
            else if (call == "SetNormalizedValue") s->SetNormalizedValue(st.argument);
            else if (call == "SetWholeNumbers") s->SetWholeNumbers(st.argument != 0.0f);
            EXPECT_FLOAT_EQ(s->value(), st.value) << c.what << ": " << st.call << "(" << st.argument << ")";
            EXPECT_EQ(notified, st.notified) << c.what << ": " << st.call << "(" << st.argument << ")";
        }
        // Each case builds its slider at the same place on the same canvas, so the old one goes at
        // once rather than staying beneath the next.
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(SliderToggleTest, SliderValueSetBeforeItsRangeIsClampedSilentlyWhenItWakes) {
    RectTransform* rt = Element("slider", canvas->transform(), {0, 0}, {540, 960}, {600, 60});
    rt->gameObject()->SetActive(false);
    auto* s = rt->gameObject()->AddComponent<Slider>();
    s->SetValueWithoutNotify(0.5f);  // within the default 0..1
    s->maxValue = 0.25f;             // as data might set it after the value
    // Listening before the slider wakes is what makes the empty list below meaningful: a
    // notification sent by the clamp from 0.5 to 0.25 would be caught.
    s->onValueChangedEvent.AddListener([this](float v) { notified.push_back(v); });
    rt->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    EXPECT_TRUE(notified.empty());
}

TEST_F(SliderToggleTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    Slider* s = MakeSlider(0, 100, false);
    // x 690 is 450 units from the left edge at 240, and 450 / 600 = 0.75, so a range of 0..100
    // gives 75. The press alone sets the value, without a drag.
    Down({240 + 450, 960});  // three quarters along
    EXPECT_NEAR(s->value(), 75.0f, 0.5f);
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.75f, 0.01f);
    EXPECT_NEAR(s->handleRect->anchorMin.x, 0.75f, 0.01f);
    // The pointer is still down, so this is a drag. x 1000 lies beyond the right edge at 840, and
    // the value stops at the maximum.
    Move({1000, 960});  // past the end
    EXPECT_FLOAT_EQ(s->value(), 100.0f);
    Up();
    s->direction = Slider::Direction::RightToLeft;
    // The direction is a plain field, so the fill is checked after a real value change, from 100
    // to 25. Running from the right, a quarter covers anchors 0.75 to 1.
    s->SetValue(25);
    EXPECT_NEAR(s->fillRect->anchorMin.x, 0.75f, 1e-4f);
    EXPECT_NEAR(s->fillRect->anchorMax.x, 1.0f, 1e-4f);
}

TEST_F(SliderToggleTest, ToggleFlipsOnClickAndNotifiesChangesOnly) {
    RectTransform* rt = Element("toggle", canvas->transform(), {0, 0}, {540, 960}, {100, 100});
    AddImage(rt, Color::white());
    RectTransform* mark = Stretched("mark", rt->transform());
    Image* check = AddImage(mark, Color::green());
    auto* t = rt->gameObject()->AddComponent<Toggle>();
    // The mark's renderer alpha shows the state, 0 when off and 1 when on, and it must follow
    // silent changes too.
    t->graphic = check;
    std::vector<bool> changes;
    t->onValueChangedEvent.AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(t->isOn());
    Tap({540, 960});
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(check->rendererColor().a, 0.0f);
    t->SetIsOn(false);
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(check->rendererColor().a, 1.0f);
    Tap({540, 960});
    // Only the two taps notify, each turning the toggle off. SetIsOn(false) repeats the current
    // state, and the return to on between the taps is silent.
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
    // The toggle is off here, so a tap that got through would turn it on and fail the check below.
    t->interactable = false;
    Tap({540, 960});
    EXPECT_FALSE(t->isOn());
}

}  // namespace
