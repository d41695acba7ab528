/*
 * Drives a simulated pointer over small canvases and checks which widgets hear which events, in
 * what order, and what becomes of a press, drag, hover or selection when its object goes away.
 * Test behaviours placed on the widgets append "object:Event" lines to one static log, which the
 * tests compare with the exact sequence expected. The fixture empties that log and builds a new
 * event system and canvas on each SetUp. Down, Move, Up and Tap work in canvas units, while
 * PointerDown takes screen pixels; in these tests a pixel is two canvas units.
 */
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
    // The log belongs to no object, so lines remain readable after the widget that wrote them is
    // destroyed. It also outlives a test, which is why SetUp clears it and tests with several
    // rounds clear it between them.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    bool drags = true;
    // The object's name goes first, so one list shows the order of events across several widgets.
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
    // Writes to the Recorder's list, so clicks from different kinds of test behaviour can be
    // compared in a single sequence.
    static std::vector<std::string>& Log() { return Recorder::Log(); }
    void OnPointerClick(PointerEventData&) override { Log().push_back(name() + ":Click"); }
};

using Lines = std::vector<std::string>;

/// Selected and deselected by the event system without being a Selectable.
class SelectMarker : public Behaviour, public ISelectHandler, public IDeselectHandler {
public:
    void OnSelect() override { Recorder::Log().push_back(name() + ":Select"); }
    void OnDeselect() override { Recorder::Log().push_back(name() + ":Deselect"); }
};

/// Destroys its own object at once when it gets the named event.
class SelfDestroyer : public Behaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    // Name of the event to react to, spelled as the handlers below pass it to Hit, for example
    // "BeginDrag". A name none of them passes would leave the object alive.
    std::string at;
    void Hit(const char* what) {
        // This destroys the component whose method is still running, so nothing after the call may
        // use a member.
        if (at == what) Object::DestroyImmediate(gameObject());
    }
    void OnPointerEnter(PointerEventData&) override { Hit("Enter"); }
    void OnPointerExit(PointerEventData&) override { Hit("Exit"); }
    void OnPointerDown(PointerEventData&) override { Hit("Down"); }
    void OnPointerUp(PointerEventData&) override { Hit("Up"); }
    void OnPointerClick(PointerEventData&) override { Hit("Click"); }
    void OnBeginDrag(PointerEventData&) override { Hit("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Hit("Drag"); }
    void OnEndDrag(PointerEventData&) override { Hit("EndDrag"); }
};

// Besides the usual start of a test, the table tests call TearDown and SetUp themselves to get a
// new scene for their next case. Pointers to objects of the scene before, canvas included, must
// not be kept across that.
class EventSystemTest : public UIFixture {
protected:
    // The base runs first because the canvas is built in the scene it provides. Clearing the log
    // here keeps lines of an earlier test or case out of the next comparison.
    void SetUp() override {
        UIFixture::SetUp();
        Recorder::Log().clear();
        AddEventSystem();
        canvas = MakeCanvas(*scene);
    }

public:  // the cases of the table build through a reference to the fixture
    /// A raycast-target image at canvas (x, y) (its centre) of size w×h with a click counter.
    RectTransform* Clickable(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
        // Anchored to the parent's lower left corner, so under the canvas the centre is a plain
        // canvas coordinate and can be handed to Tap as it is.
        RectTransform* rt = Element(name, parent, {0, 0}, centre, size);
        AddImage(rt, Color::white());
        rt->gameObject()->AddComponent<ClickCounter>();
        return rt;
    }
    // The button is 200 by 100, so one centred at (540, 300) covers x 440 to 640 and y 250 to 350.
    // clicks may be null for tests that don't count; otherwise the listener keeps the pointer, and
    // the counter must live as long as the button can be clicked.
    Button* MakeButton(const char* name, Vector2 centre, int* clicks) {
        RectTransform* rt = Element(name, canvas->transform(), {0, 0}, centre, {200, 100});
        AddImage(rt, Color::white());
        auto* b = rt->gameObject()->AddComponent<Button>();
        // Without a fade a tint is reached at once, so a test can compare colours after a single
        // frame instead of waiting for a blend.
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
    // The button ends at x = 640, so 700 is 60 units beside it. The two middle cases show that a
    // press or a release over the button is not enough by itself.
    const Case cases[] = {
        {"tap on it", {540, 300}, {540, 300}, 1},
        {"slide off before release", {540, 300}, {900, 900}, 0},
        {"press elsewhere, release on it", {900, 900}, {540, 300}, 0},
        {"tap beside it", {700, 300}, {700, 300}, 0},
    };
    for (const Case& c : cases) {
        // One button serves all the cases, so its count starts again for each.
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
    // Pixel (270, 150) is canvas point (540, 300), the button's centre. With no frame between
    // press and release, the event system has to handle both in the same frame and must not see
    // just the final, released state.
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
    // Puts two equal widgets on the same spot and returns the upper one, so a case can change that
    // one and see whether the tap falls through to "below".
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
             // The label covers the tap point and is hit first, but it has no click handler. The
             // click then climbs to "above", its parent, rather than passing through to "below".
             RectTransform* above = pair(t);
             AddImage(Element("label", above->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}), Color::white());
         },
         "above:Click"},
        {"outside its mask a child is not hit",
         [&](EventSystemTest& t) {
             t.Clickable("below", t.canvas->transform(), {540, 960}, {400, 400});
             // The frame covers x 90 to 190. Its child is centred 400 to the right of the frame's
             // left edge, at 490, and covers x 290 to 690. The tap at 540 is therefore inside the
             // child but outside the mask, and the frame being the later sibling would otherwise
             // put the child on top.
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
             // The front canvas is made first among its siblings and its widget is created before
             // the other one, so neither order can explain the win; the sorting order has to.
             front->transform()->SetAsFirstSibling();
             t.Clickable("above", front->transform(), {540, 960}, {400, 400});
             t.Clickable("below", t.canvas->transform(), {540, 960}, {400, 400});
         },
         "above:Click"},
    };
    // SetUp has already run for the first case when the test body starts, so only later cases
    // rebuild the scene. The last scene is left for the normal TearDown.
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {  // a fresh scene per case
            TearDown();
            SetUp();
        }
        first = false;
        c.build(*this);
        Tap({540, 960});
        // The whole log is compared, so a second click on the winner or a click on the loser fails
        // as well.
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
    // The 10 units of the first move are 5 pixels and log nothing. The next move passes the
    // threshold and gives BeginDrag and the first Drag together, the last one gives the second
    // Drag. The release is still over the pad, which was both pressed and dragged, so Click
    // arrives too, between Up and EndDrag.
    EXPECT_EQ(Recorder::Log(), (Lines{"pad:Enter", "pad:Down", "pad:PotentialDrag", "pad:BeginDrag", "pad:Drag",
                                      "pad:Drag", "pad:Up", "pad:Click", "pad:EndDrag"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentReleasesTheChildWithoutAClick) {
    RectTransform* list = Element("list", canvas->transform(), {0, 0}, {540, 960}, {800, 800});
    AddImage(list, Color::white());
    list->gameObject()->AddComponent<Recorder>();
    int clicks = 0;
    // The item is centred in the list, so the press lands on its button. A button takes no drags,
    // so the drag goes to the nearest parent that does, the list.
    RectTransform* item = Element("item", list->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    AddImage(item, Color::white());
    item->gameObject()->AddComponent<Button>()->onClickEvent.AddListener([&] { ++clicks; });
    Down({540, 960});
    Move({540, 1100});
    Up();
    EXPECT_EQ(clicks, 0);
    // The list hears Enter because hovering a child counts as being over its parents. It logs no
    // Down, Up or Click, since the press went to the button.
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
    // The old selection hears its deselect before the new one is selected. The tap on empty space
    // adds no line because b has no deselect listener; the null selection below shows its effect.
    EXPECT_EQ(events, (Lines{"a selected", "a deselected", "b selected"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    Tap({300, 300});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), a->gameObject());
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableNeitherClickNorSelect) {
    int clicks = 0;
    Button* off = MakeButton("off", {300, 300}, &clicks);
    off->interactable = false;
    // This button's own flag stays on; it is the canvas group on its parent that switches it off.
    // Both ways must block the click and the selection alike.
    Button* grouped = MakeButton("grouped", {800, 300}, &clicks);
    GameObject* holder = Create("holder", canvas->transform());
    holder->AddComponent<CanvasGroup>()->interactable = false;
    grouped->transform()->SetParent(holder->transform(), false);
    Tap({300, 300});
    Tap({800, 300});
    // Pressing from code, without a pointer, has to respect the flag too.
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
    // The press also selected the button, so after the release it shows the selected tint and not
    // the normal one.
    EXPECT_EQ(img->rendererColor(), b->colors.selectedColor);
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerBetweenSiblings) {
    // The panel has no graphic and cannot be hit itself; it hears of the pointer through its
    // children.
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
    // Parents are entered before their children and left after them. Moving from left to right
    // stays within the panel, so it hears nothing until the pointer reaches empty space.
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
    // At this scale the 200 by 100 rectangle is 2 by 1 world units. Centred at y = 1 it ends at
    // 1.5, so the point at y = 1.7 used below misses it by 0.2.
    sign->transform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    sign->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    sign->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    int clicks = 0;
    RectTransform* face = Stretched("face", sign->transform());
    AddImage(face, Color::white());
    face->gameObject()->AddComponent<Button>()->onClickEvent.AddListener([&] { ++clicks; });
    // The camera gives screen pixels, so these points go to PointerDown directly and not to Down,
    // which expects canvas units.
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
    // The object is shown again only after the release, so the press must not survive its absence
    // and turn into a click later.
    b->gameObject()->SetActive(false);
    Up();
    b->gameObject()->SetActive(true);
    Tap({540, 300});
    EXPECT_EQ(clicks, 1);  // only the second tap
}

TEST_F(EventSystemTest, ASelectionThatGoesAwayIsDeselectedAndThePressAfterSelectsItAgain) {
    struct Case {
        const char* what;
        // lose takes the selection away in one particular way and restore undoes it. Destroyed
        // objects have no restore, and their case ends after the deselect checks.
        std::function<void(Button&)> lose, restore;  // restore: null when it cannot come back
    };
    const Case cases[] = {
        {"its object is deactivated", [](Button& b) { b.gameObject()->SetActive(false); },
         [](Button& b) { b.gameObject()->SetActive(true); }},
        {"its parent (the screen) is deactivated",
         [](Button& b) { b.transform()->parent()->gameObject()->SetActive(false); },
         [](Button& b) { b.transform()->parent()->gameObject()->SetActive(true); }},
        {"its button is disabled", [](Button& b) { b.SetEnabled(false); }, [](Button& b) { b.SetEnabled(true); }},
        {"its object is destroyed", [](Button& b) { Object::Destroy(b.gameObject()); }, nullptr},
        {"its object is destroyed at once", [](Button& b) { Object::DestroyImmediate(b.gameObject()); }, nullptr},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // The extra parent stands for a screen, so one case can hide the button through it without
        // hiding the canvas.
        GameObject* screen = Create("screen", canvas->transform());
        Button* b = MakeButton("next", {540, 300}, nullptr);
        b->transform()->SetParent(screen->transform(), false);
        Lines events;
        b->onSelect.AddListener([&] { events.push_back("selected"); });
        b->onDeselect.AddListener([&] { events.push_back("deselected"); });
        Tap({540, 300});
        ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject()) << c.what;
        // The Ref turns false once its object is destroyed, while b would dangle. That is why the
        // destroy cases test ref and leave the loop body before b is used again.
        Ref<Button> ref = b;
        c.lose(*b);
        StepFrames(1);
        EXPECT_EQ(events, (Lines{"selected", "deselected"})) << c.what;
        EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr) << c.what;
        if (!c.restore) {
            EXPECT_FALSE(ref) << c.what;
            continue;
        }
        c.restore(*b);
        Tap({540, 300});
        // A third line proves that the event system had really let go: had it still taken the
        // button for selected, this tap would have been a repeat and given no event.
        EXPECT_EQ(events, (Lines{"selected", "deselected", "selected"})) << c.what;
        EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject()) << c.what;
        EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected) << c.what;
    }
}

TEST_F(EventSystemTest, AnySelectedObjectThatIsDeactivatedHearsItsDeselect) {
    GameObject* marked = Create("marked", canvas->transform());
    marked->AddComponent<SelectMarker>();
    // Selected from code, with no pointer involved. The marker is no Selectable, so the deselect
    // must come from the event system and reach the object although it is already inactive.
    EventSystem::current()->SetSelectedGameObject(marked);
    marked->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(Recorder::Log(), (Lines{"marked:Select", "marked:Deselect"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    marked->SetActive(true);
    EventSystem::current()->SetSelectedGameObject(marked);
    EXPECT_EQ(Recorder::Log().back(), "marked:Select");
}

TEST_F(EventSystemTest, APressWhoseObjectWentAwayMeanwhileEndsWithoutAClick) {
    struct Case {
        const char* what;
        bool hideAndShowBetweenFrames;  // else: hidden for a frame while held
    };
    // In the first case the button is active again by the time the next frame looks at it, so
    // checking its state once a frame would miss that it was gone. In the second a frame runs
    // while it is hidden.
    for (const Case& c : {Case{"hidden and shown again before the next frame", true},
                          Case{"hidden for a frame, shown again before the release", false}}) {
        int clicks = 0;
        Button* b = MakeButton("b", {540, 300}, &clicks);
        Down({540, 300});
        b->gameObject()->SetActive(false);
        if (!c.hideAndShowBetweenFrames) StepFrames(1);
        b->gameObject()->SetActive(true);
        Up();
        EXPECT_EQ(clicks, 0) << c.what;
        // The button must not stay stuck in its pressed look after a press that ended without a
        // click.
        EXPECT_NE(b->currentSelectionState(), Selectable::SelectionState::Pressed) << c.what;
        Tap({540, 300});
        EXPECT_EQ(clicks, 1) << c.what;
        // The listener points at this round's clicks, so the button has to go before that variable
        // does. It would also lie under the next round's button.
        Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(EventSystemTest, ADragWhoseObjectWentAwayGetsNoMoreDragEvents) {
    RectTransform* pad = Element("pad", canvas->transform(), {0, 0}, {540, 960}, {600, 600});
    AddImage(pad, Color::white());
    pad->gameObject()->AddComponent<Recorder>();
    Down({540, 960});
    // 100 units are 50 pixels, well past the threshold, so the drag is under way before the pad is
    // hidden.
    Move({640, 960});
    pad->gameObject()->SetActive(false);
    Move({700, 960});
    pad->gameObject()->SetActive(true);
    Move({760, 960});
    Up();
    // Nothing is logged while the pad is hidden, not even an Exit. Shown again under the pointer
    // it is entered anew, but the old drag is not resumed, so no Drag, Up, Click or EndDrag
    // follows.
    EXPECT_EQ(Recorder::Log(), (Lines{"pad:Enter", "pad:Down", "pad:PotentialDrag", "pad:BeginDrag", "pad:Drag",
                                      "pad:Enter"}));
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsObjectLeavesTheEventSystemWorking) {
    // run under the asan preset, a freed object touched after its handler shows here
    for (const char* at : {"Enter", "Down", "Up", "Click", "BeginDrag", "Drag", "EndDrag", "Exit"}) {
        int clicks = 0;
        // The doomed object gets a parent because enter and exit events also concern the objects
        // above it, which must still be handled properly when the child vanishes in between.
        GameObject* panel = Create("panel", canvas->transform());
        RectTransform* doomed = Element("doomed", panel->transform(), {0, 0}, {540, 960}, {400, 400});
        AddImage(doomed, Color::white());
        doomed->gameObject()->AddComponent<Recorder>();
        doomed->gameObject()->AddComponent<SelfDestroyer>()->at = at;
        Ref<GameObject> ref = doomed->gameObject();
        Move({540, 960});
        Down({540, 960});
        // 80 units are 40 pixels, enough to start a drag, and 620 is still inside the object,
        // which covers x 340 to 740. The release can therefore click as well, and the move away at
        // the end brings the Exit, so the sequence reaches all eight events of the list.
        Move({620, 960});
        Up();
        Move({100, 100});
        // A Ref that still held would mean the named event never arrived, and the round would have
        // tested nothing.
        EXPECT_FALSE(ref) << at;
        // the next tap works as ever
        Button* b = MakeButton("after", {540, 300}, &clicks);
        Tap({540, 300});
        EXPECT_EQ(clicks, 1) << at;
        // Removed within the round because its listener points at the local clicks.
        Object::DestroyImmediate(b->gameObject());
        Object::DestroyImmediate(panel);
    }
}

TEST_F(EventSystemTest, SwitchingTheEventSystemOffMidPressReleasesWithoutAClick) {
    int clicks = 0;
    Button* b = MakeButton("b", {300, 300}, &clicks);
    RectTransform* pad = Element("pad", canvas->transform(), {0, 0}, {540, 1200}, {600, 600});
    AddImage(pad, Color::white());
    pad->gameObject()->AddComponent<Recorder>();
    struct Case {
        const char* what;
        Vector2 down, moveTo;
        Lines padEvents;
    };
    const Case cases[] = {
        {"a button held", {300, 300}, {300, 300}, {}},
        {"a drag under way", {540, 1200}, {640, 1200},
         {"pad:Enter", "pad:Down", "pad:PotentialDrag", "pad:BeginDrag", "pad:Drag", "pad:Up", "pad:EndDrag"}},
    };
    for (const Case& c : cases) {
        Recorder::Log().clear();
        // Kept in a variable so that the same system that was switched off is switched on again.
        EventSystem* es = EventSystem::current();
        Down(c.down);
        Move(c.moveTo);
        es->SetEnabled(false);
        // The pointer is let go while the system is off, so it cannot handle this release as
        // usual; the press must not still be held when it comes back.
        Up();
        es->SetEnabled(true);
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_NE(b->currentSelectionState(), Selectable::SelectionState::Pressed) << c.what;
        EXPECT_EQ(Recorder::Log(), c.padEvents) << c.what;
        // The next case expects an Enter, which needs a pointer that starts outside. Whatever this
        // move logs is cleared at the top of the loop.
        Move({900, 1800});  // away from both
    }
}

}  // namespace

namespace {

class RestingPointer : public EventSystemTest {};

// A pointer at rest is not searched for each frame: it keeps what it was
// over while that stays, and leaves it when it is hidden, destroyed or no
// longer a target, as a search each frame would find.
TEST_F(RestingPointer, KeepsWhatItIsOverUntilThatGoesAway) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> takeAway;
        Lines after;  // a hidden object no longer hears its exit
    };
    const Case cases[] = {
        {"hidden", [](GameObject* go) { go->SetActive(false); }, {"target:Enter"}},
        {"destroyed", [](GameObject* go) { Object::Destroy(go); }, {"target:Enter", "target:Exit"}},
        {"no longer a target", [](GameObject* go) { go->GetComponent<Image>()->raycastTarget = false; },
         {"target:Enter", "target:Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder::Log().clear();
        RectTransform* target = Element("target", canvas->transform(), {0, 0}, {300, 960}, {200, 200});
        AddImage(target, Color::white());
        target->gameObject()->AddComponent<Recorder>();
        // A raw pointer would dangle after the destroy case; the Ref tells at the end of the round
        // whether there is still an object to remove.
        const Ref<GameObject> held = target->gameObject();
        Move({300, 960});
        // Five frames without movement must add no line: neither a second Enter nor an Exit.
        StepFrames(5);  // at rest over it
        EXPECT_EQ(Recorder::Log(), (Lines{"target:Enter"}));
        c.takeAway(held.Get());
        // The pointer still does not move, so the loss has to be noticed from the change to the
        // target alone.
        StepFrames(2);
        EXPECT_EQ(Recorder::Log(), c.after);
        if (held) Object::DestroyImmediate(held.Get());
        // Leaves the place where the next target appears, x 200 to 400 and y 860 to 1060, so that
        // moving back onto it is a real entry.
        Move({900, 100});
    }
}

}  // namespace
