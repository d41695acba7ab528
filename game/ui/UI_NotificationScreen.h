#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Texture2D;
class UI_Notification;

/// The layer of the canvas that power-up cards appear on. Cards do not wait
/// for each other: a new one is drawn over those still resting.
class UI_NotificationScreen : public Behaviour {
public:
    /// The card template; its root carries a UI_Notification.
    Ref<GameObject> _notificationTemplate;
    /// The cards on screen now, oldest first.
    std::vector<Ref<UI_Notification>> activeNotifications;

    /// Shows one card with these texts and, when given, the icon of the kind
    /// taken in its badge (the card's own bolt otherwise).
    void SpawnPowerUpNotification(const std::string& notificationName, const std::string& notificationDescription,
                                  std::shared_ptr<Texture2D> icon = nullptr);
    /// Forgets a card (when it is there).
    void NotificationRemoved(UI_Notification* notification);
};
