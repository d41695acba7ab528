#include <gtest/gtest.h>

#include <functional>

#include "engine/rendering/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using namespace uitest;

/// Writes every pointer event it gets as "object:Event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    bool drags = true;
    void Note(const char* what) { Log().push_back(name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("PotentialDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

/// Only clicks (a button-like target without drags).
class ClickCounter : public Behaviour, public IPointerClickHandler {
public:
    static std::vector<std::string>& Log() { return Recorder::Log(); }
    void OnPointerClick(PointerEventData&) override { Log().push_back(name() + ":Click"); }
};

using Lines = std::vector<std::string>;

class EventSystemTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Recorder::Log().clear();
        AddEventSystem();
        canvas = MakeCanvas(*scene);
    }

public:  // the cases of the table build through a reference to the fixture
    /// A raycast-target image at canvas (x, y) (its centre) of size w×h with a click counter.
    RectTransform* Clickable(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
        RectTransform* rt = Element(name, parent, {0, 0}, centre, size);
        AddImage(rt, Color::white());
        rt->gameObject()->AddComponent<ClickCounter>();
        return rt;
    }
    Button* MakeButton(const char* name, Vector2 centre, int* clicks) {
        RectTransform* rt = Element(name, canvas->transform(), {0, 0}, centre, {200, 100});
        AddImage(rt, Color::white());
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->colors.fadeDuration = 0.0f;
        if (clicks) b->onClickEvent.AddListener([clicks] { ++*clicks; });
        return b;
    }
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    int clicks = 0;
    MakeButton("play", {540, 300}, &clicks);
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"tap on it", {540, 300}, {540, 300}, 1},
        {"slide off before release", {540, 300}, {900, 900}, 0},
        {"press elsewhere, release on it", {900, 900}, {540, 300}, 0},
        {"tap beside it", {700, 300}, {700, 300}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Down(c.down);
        Move(c.up);
        Up();
        StepFrames(1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(EventSystemTest, TapInOneFrameStillClicks) {
    int clicks = 0;
    MakeButton("play", {540, 300}, &clicks);
    PointerDown(270, 150);
    PointerUp();  // both before the frame runs
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheTopMostWidgetUnderThePointerTakesTheTap) {
    struct Case {
        const char* what;
        std::function<void(EventSystemTest&)> build;  // "below" and "above" at the same place
        const char* winner;
    };
    auto pair = [](EventSystemTest& t) {
        t.Clickable("below", t.canvas->transform(), {540, 960}, {400, 400});
        return t.Clickable("above", t.canvas->transform(), {540, 960}, {400, 400});
    };
    const Case cases[] = {
        {"the later sibling is on top", [&](EventSystemTest& t) { pair(t); }, "above:Click"},
        {"a graphic that is no raycast target lets it through",
         [&](EventSystemTest& t) { pair(t)->GetComponent<Image>()->raycastTarget = false; }, "below:Click"},
        {"a canvas group that does not block lets it through",
         [&](EventSystemTest& t) { pair(t)->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "below:Click"},
        {"an inactive widget is not hit", [&](EventSystemTest& t) { pair(t)->gameObject()->SetActive(false); },
         "below:Click"},
        {"a transparent image still blocks",
         [&](EventSystemTest& t) { pair(t)->GetComponent<Image>()->color = Color::clear(); }, "above:Click"},
        {"a child without a handler passes the tap to its parent's",
         [&](EventSystemTest& t) {
             RectTransform* above = pair(t);
             AddImage(Element("label", above->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}), Color::white());
         },
         "above:Click"},
        {"outside its mask a child is not hit",
         [&](EventSystemTest& t) {
             t.Clickable("below", t.canvas->transform(), {540, 960}, {400, 400});
             RectTransform* frame = Element("frame", t.canvas->transform(), {0, 0}, {140, 960}, {100, 100});
             AddImage(frame, Color::white())->raycastTarget = false;
             frame->gameObject()->AddComponent<Mask>();
             t.Clickable("above", frame->transform(), {400, 50}, {400, 400});  // reaches over the tap point
         },
         "below:Click"},
        {"a canvas with a higher sorting order is on top",
         [&](EventSystemTest& t) {
             Canvas* front = MakeCanvas(*Scene::Current(), "front");
             front->sortingOrder = 5;
             front->transform()->SetAsFirstSibling();
             t.Clickable("above", front->transform(), {540, 960}, {400, 400});
             t.Clickable("below", t.canvas->transform(), {540, 960}, {400, 400});
         },
         "above:Click"},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {  // a fresh scene per case
            TearDown();
            SetUp();
        }
        first = false;
        c.build(*this);
        Tap({540, 960});
        EXPECT_EQ(Recorder::Log(), Lines{c.winner}) << c.what;
    }
}

TEST_F(EventSystemTest, PressDragAndReleaseArriveInOrder) {
    RectTransform* pad = Element("pad", canvas->transform(), {0, 0}, {540, 960}, {600, 600});
    AddImage(pad, Color::white());
    pad->gameObject()->AddComponent<Recorder>();
    StepFrames(1);  // hover settles
    Recorder::Log().clear();
    Down({540, 960});
    Move({550, 960});  // 5 pixels: under the threshold
    Move({600, 960});  // beyond it
    Move({620, 960});
    Up();
    EXPECT_EQ(Recorder::Log(), (Lines{"pad:Enter", "pad:Down", "pad:PotentialDrag", "pad:BeginDrag", "pad:Drag",
                                      "pad:Drag", "pad:Up", "pad:Click", "pad:EndDrag"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentReleasesTheChildWithoutAClick) {
    RectTransform* list = Element("list", canvas->transform(), {0, 0}, {540, 960}, {800, 800});
    AddImage(list, Color::white());
    list->gameObject()->AddComponent<Recorder>();
    int clicks = 0;
    RectTransform* item = Element("item", list->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    AddImage(item, Color::white());
    item->gameObject()->AddComponent<Button>()->onClickEvent.AddListener([&] { ++clicks; });
    Down({540, 960});
    Move({540, 1100});
    Up();
    EXPECT_EQ(clicks, 0);
    Lines expected{"list:Enter", "list:PotentialDrag", "list:BeginDrag", "list:Drag", "list:EndDrag"};
    EXPECT_EQ(Recorder::Log(), expected);
}

TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
    Button* a = MakeButton("a", {300, 300}, nullptr);
    Button* b = MakeButton("b", {800, 300}, nullptr);
    Lines events;
    a->onSelect.AddListener([&] { events.push_back("a selected"); });
    a->onDeselect.AddListener([&] { events.push_back("a deselected"); });
    b->onSelect.AddListener([&] { events.push_back("b selected"); });
    Tap({300, 300});
    Tap({300, 300});  // still selected: no second event
    Tap({800, 300});
    Tap({540, 1500});  // empty space
    EXPECT_EQ(events, (Lines{"a selected", "a deselected", "b selected"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    Tap({300, 300});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), a->gameObject());
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableNeitherClickNorSelect) {
    int clicks = 0;
    Button* off = MakeButton("off", {300, 300}, &clicks);
    off->interactable = false;
    Button* grouped = MakeButton("grouped", {800, 300}, &clicks);
    GameObject* holder = Create("holder", canvas->transform());
    holder->AddComponent<CanvasGroup>()->interactable = false;
    grouped->transform()->SetParent(holder->transform(), false);
    Tap({300, 300});
    Tap({800, 300});
    off->Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(off->currentSelectionState(), Selectable::SelectionState::Disabled);
}

TEST_F(EventSystemTest, ButtonShowsItsPressedTintWhileHeld) {
    Button* b = MakeButton("b", {540, 300}, nullptr);
    Image* img = b->GetComponent<Image>();
    StepFrames(1);
    EXPECT_EQ(img->rendererColor(), b->colors.normalColor);
    Down({540, 300});
    StepFrames(1);
    EXPECT_EQ(img->rendererColor(), b->colors.pressedColor);
    Up();
    StepFrames(1);
    EXPECT_EQ(img->rendererColor(), b->colors.selectedColor);
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerBetweenSiblings) {
    GameObject* panel = Create("panel", canvas->transform());
    panel->AddComponent<Recorder>();
    RectTransform* left = Element("left", panel->transform(), {0, 0}, {300, 960}, {200, 200});
    AddImage(left, Color::white());
    left->gameObject()->AddComponent<Recorder>();
    RectTransform* right = Element("right", panel->transform(), {0, 0}, {800, 960}, {200, 200});
    AddImage(right, Color::white());
    right->gameObject()->AddComponent<Recorder>();
    Move({300, 960});
    Move({800, 960});
    Move({540, 100});
    EXPECT_EQ(Recorder::Log(), (Lines{"panel:Enter", "left:Enter", "left:Exit", "right:Enter", "right:Exit",
                                      "panel:Exit"}));
}

TEST_F(EventSystemTest, WorldSpaceButtonIsHitThroughTheCamera) {
    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = cam->AddComponent<Camera>();
    GameObject* sign = Create("sign");
    sign->transform()->SetPosition(Vector3(2, 1, 0));
    sign->transform()->SetEulerAngles(Vector3(0, 30, 0));
    sign->transform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    sign->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    sign->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    int clicks = 0;
    RectTransform* face = Stretched("face", sign->transform());
    AddImage(face, Color::white());
    face->gameObject()->AddComponent<Button>()->onClickEvent.AddListener([&] { ++clicks; });
    Vector3 centre = camera->WorldToScreenPoint(Vector3(2, 1, 0));
    Vector3 beside = camera->WorldToScreenPoint(Vector3(2, 1.7f, 0));
    PointerDown(beside.x, beside.y);
    PointerUp();
    StepFrames(2);
    EXPECT_EQ(clicks, 0);
    PointerDown(centre.x, centre.y);
    PointerUp();
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AWidgetHiddenWhilePressedGetsNoClick) {
    int clicks = 0;
    Button* b = MakeButton("b", {540, 300}, &clicks);
    Down({540, 300});
    b->gameObject()->SetActive(false);
    Up();
    b->gameObject()->SetActive(true);
    Tap({540, 300});
    EXPECT_EQ(clicks, 1);  // only the second tap
}

}  // namespace
