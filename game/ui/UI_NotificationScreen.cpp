/*
 * Creates power-up cards from a template and keeps a list of those on screen. A card is filled in,
 * checked for being active, started and only then listed; its OnRemoved event later brings it back
 * to NotificationRemoved, which takes it off the list.
 */
#include "game/ui/UI_NotificationScreen.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/UI_Notification.h"

void UI_NotificationScreen::SpawnPowerUpNotification(const std::string& notificationName,
                                                     const std::string& notificationDescription,
                                                     std::shared_ptr<Texture2D> icon) {
    const GameObject* cardTemplate = _notificationTemplate.Get();
    if (!cardTemplate) {
        Debug::Log("UI_NotificationScreen: no notification template; card not shown");
        return;
    }
    GameObject* copy = Instantiate(cardTemplate, transform());
    if (!copy) return;
    // Last among its siblings, the new card is drawn over the older ones.
    copy->transform()->SetAsLastSibling();
    UI_Notification* card = copy->GetComponent<UI_Notification>();
    if (!card) return;
    if (Text* t = card->header.Get()) t->text = notificationName;
    if (Text* t = card->description.Get()) t->text = notificationDescription;
    card->SetIcon(icon);
    if (!card->isActiveAndEnabled()) {
        // a card that cannot animate would stay forever where nobody sees it
        Debug::Log("UI_NotificationScreen: the notification layer is hidden; card not shown");
        Object::Destroy(copy);
        return;
    }
    card->Spawn();
    // Cards rejected above were never listed, so they need no listener.
    card->OnRemoved.AddListener(this, &UI_NotificationScreen::NotificationRemoved);
    activeNotifications.emplace_back(card);
}

void UI_NotificationScreen::NotificationRemoved(UI_Notification* notification) {
    auto it = std::find_if(activeNotifications.begin(), activeNotifications.end(),
                           [&](const Ref<UI_Notification>& r) { return r.Get() == notification; });
    // A card that is not listed is no error, since one card can raise its event more than once.
    // Both erasures keep the remaining cards in order, oldest first.
    if (it != activeNotifications.end()) activeNotifications.erase(it);
    // cards already gone from the scene go too
    activeNotifications.erase(std::remove(activeNotifications.begin(), activeNotifications.end(), nullptr),
                              activeNotifications.end());
}

FW_REFLECT(UI_NotificationScreen) {
    type.Field("_notificationTemplate", &UI_NotificationScreen::_notificationTemplate);
}
