/*
 * Runs two small UI behaviours in a live scene: a button label that shifts down while its button
 * is selected, and an image drawn where its mask is not. The fixture builds a canvas and an event
 * system before each test, and the tests hang their objects under that canvas. Selection reaches
 * the label through a direct call on the event system or through a simulated pointer press. The
 * mask test reads its result from the collected canvas items, not from pixels.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasItems.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonText.h"
#include "game/ui/UI_ImageMask.h"
#include "tests/support/SceneFixture.h"

namespace {
class WidgetsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        canvasObject = Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        events = Create("EventSystem")->AddComponent<EventSystem>();
    }
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};
}  // namespace

TEST_F(WidgetsTest, ButtonLabelSinksWhileSelectedAndRisesOnDeselectOrDisable) {
    GameObject* go = Create("Button", canvasObject->transform());
    go->AddComponent<RectTransform>();
    go->AddComponent<Button>();
    ButtonText* bt = go->AddComponent<ButtonText>();
    GameObject* labelObject = Create("Label", go->transform());
    RectTransform* label = labelObject->AddComponent<RectTransform>();
    bt->text = labelObject->AddComponent<Text>();
    label->anchoredPosition = {0, 35};
    // The label stands at 35 before the first frame runs, so that is the rest height it has to
    // come back to; selection takes 30 off y and leaves x alone.
    StepFrames(1);

    events->SetSelectedGameObject(go);
    EXPECT_EQ(label->anchoredPosition, Vector2(0, 5));
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(label->anchoredPosition, Vector2(0, 35));
    // Selected again so that disabling happens while the label is down; from the raised state the
    // last check would pass with no work done.
    events->SetSelectedGameObject(go);
    bt->SetEnabled(false);
    EXPECT_EQ(label->anchoredPosition, Vector2(0, 35));
}

TEST_F(WidgetsTest, ButtonLabelSinksWhenTheButtonIsPressed) {
    GameObject* go = Create("Button", canvasObject->transform());
    go->AddComponent<RectTransform>()->sizeDelta = {400, 200};  // at the centre of the screen
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    ButtonText* bt = go->AddComponent<ButtonText>();
    GameObject* labelObject = Create("Label", go->transform());
    RectTransform* label = labelObject->AddComponent<RectTransform>();
    label->anchoredPosition = {0, 35};
    Text* text = labelObject->AddComponent<Text>();
    // The label lies over the button, so it must not catch the press meant for the button's own
    // image.
    text->raycastTarget = false;
    bt->text = text;
    StepFrames(1);
    const Vector3 centre = go->GetComponent<RectTransform>()->worldCenter();
    PointerDown(centre.x, centre.y);
    StepFrames(1);
    EXPECT_EQ(label->anchoredPosition, Vector2(0, 5));
    PointerUp();
    StepFrames(1);
    PointerDown(10, 10);  // a press elsewhere deselects it
    StepFrames(1);
    EXPECT_EQ(label->anchoredPosition, Vector2(0, 35));
}

TEST_F(WidgetsTest, ImageMaskDrawsOutsideTheMaskWhateverItsDataSays) {
    GameObject* maskObject = Create("Mask", canvasObject->transform());
    maskObject->AddComponent<RectTransform>();
    maskObject->AddComponent<Image>();
    maskObject->AddComponent<Mask>();
    GameObject* cutObject = Create("Cut", maskObject->transform());
    cutObject->SetActive(false);  // set up as loading does: fields first, then it wakes
    cutObject->AddComponent<RectTransform>();
    UI_ImageMask* cut = cutObject->AddComponent<UI_ImageMask>();
    GameObject* plainObject = Create("Plain", maskObject->transform());
    plainObject->AddComponent<RectTransform>();
    Image* plain = plainObject->AddComponent<Image>();
    EXPECT_EQ(cut->stencilComp, StencilCompare::NotEqual);
    // authored data that asks for the ordinary comparison does not turn the cut-out off
    cut->stencilComp = StencilCompare::Equal;
    // The field holds Equal up to this point, so the cut-out has to be restored on waking or
    // later.
    cutObject->SetActive(true);
    StepFrames(1);

    std::vector<CanvasItem> items;
    for (int frame = 0; frame < 2; ++frame) {  // the same look frame after frame
        CollectCanvasItems(*canvas, items);
        // Neither check expects Disabled, so a graphic that is absent from the collected items
        // fails instead of passing unnoticed.
        StencilCompare cutCompare = StencilCompare::Disabled, plainCompare = StencilCompare::Disabled;
        for (const CanvasItem& item : items) {
            if (item.kind != CanvasItem::Kind::Draw) continue;
            if (item.graphic == cut) cutCompare = item.stencil;
            if (item.graphic == plain) plainCompare = item.stencil;
        }
        // The two comparisons are opposites under one mask: Equal keeps the plain image inside the
        // mask's shape, NotEqual keeps the cut-out outside it.
        EXPECT_EQ(cutCompare, StencilCompare::NotEqual);
        EXPECT_EQ(plainCompare, StencilCompare::Equal);
        StepFrames(1);
    }
}
