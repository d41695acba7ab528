/*
 * Spawns notification cards on a small canvas and follows them by stepped time. A spawn copies the
 * template under the layer, fills its two texts and lists the card in activeNotifications; the
 * card slides in from the left, rests, slides out to the right and then leaves both the list and
 * the hierarchy. Most timings rest on the template built in SetUp, with a multiplier of 2: 0.5 s
 * in, 4 s at rest, 0.5 s out.
 */
#include "game/ui/UI_Notification.h"

#include <cmath>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UI_NotificationScreen.h"
#include "tests/support/SceneFixture.h"

namespace {
class NotificationTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();  // 1080 units wide on the test phone screen
        GameObject* layer = Create("Notifications", canvas->transform());
        layer->AddComponent<RectTransform>()->StretchToParent();
        screen = layer->AddComponent<UI_NotificationScreen>();

        // a plain card: straight slides (both curves zero), twice the phase durations
        GameObject* shelf = Create("Templates");
        // Under an inactive parent the template does not play itself; its copies go under the
        // active layer and do.
        shelf->SetActive(false);
        GameObject* card = Create("Card", shelf->transform());
        RectTransform* rt = card->AddComponent<RectTransform>();
        // Anchored from the left edge to the right with no extra width, the card is as wide as the
        // canvas, 1080 units. The start and end positions follow from that width.
        rt->anchorMin = {0, 0.5f};
        rt->anchorMax = {1, 0.5f};
        rt->sizeDelta = {0, 200};
        UI_Notification* n = card->AddComponent<UI_Notification>();
        n->animationTimeMultiplier = 2.0f;
        n->header = Create("Header", card->transform())->AddComponent<Text>();
        n->description = Create("Description", card->transform())->AddComponent<Text>();
        screen->_notificationTemplate = card;
        StepFrames(1);
    }
    // Gives null past the end of the list, so a test can ask for a card that has already gone.
    UI_Notification* Card(size_t i) const {
        return i < screen->activeNotifications.size() ? screen->activeNotifications[i].Get() : nullptr;
    }
    /// The card's anchored position; fails the test when the card is gone.
    static Vector2 Position(const Ref<UI_Notification>& card) {
        EXPECT_TRUE(card) << "the card is gone";
        // NAN equals nothing and is neither above nor below a number, so the comparison that asked
        // for the position fails as well.
        return card ? card->GetComponent<RectTransform>()->anchoredPosition : Vector2(NAN, NAN);
    }

    UI_NotificationScreen* screen = nullptr;
};
}  // namespace

TEST_F(NotificationTest, CardSlidesInRestsAndSlidesOutOverItsLifeTimesTheMultiplier) {
    screen->SpawnPowerUpNotification("TRIPLE SHOT", "Two more arrows");
    Ref<UI_Notification> card = Card(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->header->text, "TRIPLE SHOT");
    EXPECT_EQ(card->description->text, "Two more arrows");
    EXPECT_EQ(card->startPosition(), Vector3(-1080, -650, 0));  // one card width off the left edge
    EXPECT_EQ(card->endPosition(), Vector3(1080, -650, 0));
    EXPECT_EQ(Position(card), Vector2(-1080, -650));

    StepSeconds(0.25f);  // half of the slide-in (0.25 s × 2)
    // At 1080 units in 0.5 s a card moves 36 units a frame, so the tolerance is little more than
    // half a frame.
    EXPECT_NEAR(Position(card).x, -540.0f, 20.0f);
    EXPECT_EQ(Position(card).y, -650.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(Position(card), Vector2(0, -650));  // resting
    StepSeconds(3.9f);  // 4.45 s: still resting (2 s × 2)
    EXPECT_EQ(Position(card), Vector2(0, -650));
    // At 4.75 s the card is half way through the slide-out that began at 4.5 s.
    StepSeconds(0.3f);  // sliding out to the right
    EXPECT_GT(Position(card).x, 0.0f);
    EXPECT_LT(Position(card).x, 1080.0f);
    EXPECT_EQ(screen->activeNotifications.size(), 1u);
    StepSeconds(0.35f);  // about 5.1 s: gone, and forgotten by the layer
    EXPECT_EQ(Card(0), nullptr);
    EXPECT_TRUE(screen->activeNotifications.empty());
    EXPECT_EQ(screen->transform()->childCount(), 0);
}

TEST_F(NotificationTest, TwoCardsHalfASecondApartShareTheLineTheLaterOnTop) {
    screen->SpawnPowerUpNotification("FIRST", "");
    StepSeconds(0.5f);
    screen->SpawnPowerUpNotification("SECOND", "");
    // 1.1 s after the first spawn: the first card has rested since 0.5 s and the second since 1.0
    // s.
    StepSeconds(0.6f);
    ASSERT_EQ(screen->activeNotifications.size(), 2u);
    Ref<UI_Notification> first = Card(0);
    Ref<UI_Notification> second = Card(1);
    EXPECT_EQ(first->header->text, "FIRST");
    EXPECT_EQ(Position(first), Position(second));  // both rest on the same line
    EXPECT_GT(second->transform()->GetSiblingIndex(), first->transform()->GetSiblingIndex());
    // Now at 5.3 s. The first card ended at 5.0 s; the second, 4.8 s old, is sliding out until 5.5
    // s.
    StepSeconds(4.2f);  // the first has gone, the second is leaving
    ASSERT_EQ(screen->activeNotifications.size(), 1u);
    // With the first card removed, the second moves up to index 0.
    EXPECT_EQ(Card(0), second.Get());
    StepSeconds(0.6f);
    EXPECT_TRUE(screen->activeNotifications.empty());
}

// The copy is made before its component is needed, so it stays under the layer, with no entry in
// the list to follow it.
TEST_F(NotificationTest, ACardWithoutItsComponentStaysAndIsNotTracked) {
    GameObject* shelf = Create("Other");
    shelf->SetActive(false);
    screen->_notificationTemplate = Create("Plain", shelf->transform());
    screen->SpawnPowerUpNotification("X", "Y");
    EXPECT_TRUE(screen->activeNotifications.empty());
    EXPECT_EQ(screen->transform()->childCount(), 1);
}

TEST_F(NotificationTest, HiddenLayerShowsNoCardAndKeepsNone) {
    screen->gameObject()->SetActive(false);
    screen->SpawnPowerUpNotification("X", "Y");
    StepFrames(1);
    EXPECT_TRUE(screen->activeNotifications.empty());
    EXPECT_EQ(screen->transform()->childCount(), 0);
}

TEST_F(NotificationTest, AuthoredCardTemplateLivesAboutTwoAndAHalfSeconds) {
    // Has to come before Load(), which looks for the template in the directory set here.
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    GameObject* authored = Resources::Load("Templates/UI/Notification");
    ASSERT_NE(authored, nullptr);
    screen->_notificationTemplate = authored;
    screen->SpawnPowerUpNotification("PIERCING", "Arrows pass through one enemy");
    Ref<UI_Notification> card = Card(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->startPosition(), Vector3(-1080, -650, 0));
    StepSeconds(1.0f);
    EXPECT_EQ(Position(card), Vector2(0, -650));
    // 2.7 s after the spawn, just past the authored life.
    StepSeconds(1.7f);
    EXPECT_TRUE(screen->activeNotifications.empty());
    // lines[0] is read only when the check fails, and then there is at least one line.
    EXPECT_TRUE(log->lines.empty()) << log->lines[0];
    Resources::UnloadAll();
}
