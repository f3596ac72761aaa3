#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/ui/Button.h"
#include "game/presentation/widgets/Displays.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class CameraController;
class CameraRig;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class CentralBuilding;

enum class NotificationType { Default, New };

struct NotificationInfo {
    bool DefaultValue = false;
    bool NewValue = false;
};

// Which of the main panel's buttons carry a badge. Each feature sets its own flag for as long as it has news; only the
// closing of its window clears it. Owned by the settlement's context.
class MainPanelNotificationTracker : public Service {
public:
    explicit MainPanelNotificationTracker(WindowsManager& windowsManager);

    // Throws for a window without a badge.
    void SetFlag(WindowKey key, bool set, NotificationType type);
    // For a shop that is no window of the manager's.
    void OnWindowClosed(WindowKey key);
    const OrderedMap<WindowKey, NotificationInfo>& Notifications() const { return _notifications; }

    // Also when nothing changed.
    Event<WindowKey, NotificationInfo> Changed;

private:
    OrderedMap<WindowKey, NotificationInfo> _notifications;
};

// The settlement's buttons with their badges, and the way home for a camera that has strayed.
class MainPanel : public Window {
public:
    void Inject(WindowsManager& windowsManager, CentralBuilding& centralBuilding, CameraController& cameraController,
                MainPanelNotificationTracker& tracker);
    void CheckContent() const override;

    void ToggleCraftButtonVisibility(bool isVisible) { _craftButtonGroup->Owner().SetActive(isVisible); }
    Rect& CraftButton() const { return _craftButtonGroup->GetRect(); }
    Rect& UpgradeButton() const { return _windowButtons.At(WindowKey::Upgrades)->GetRect(); }
    Rect& TreasuresShopButton() const { return _treasuresShopButton->GetRect(); }
    Rect& HeroesShopButton() const { return _heroesShopButton->GetRect(); }
    Rect& BattleMapButton() const { return *_battleMapButton; }
    Rect& TasksButton() const { return *_tasksButton; }
    Rect& PiggyBankButton() const { return _windowButtons.At(WindowKey::PiggyBankPopup)->GetRect(); }
    Rect& DailyPassesButton() const { return _windowButtons.At(WindowKey::DailyPassOffersPopup)->GetRect(); }

    // The shop, on its chests and supplies.
    void OnShopButtonClick();

private:
    void BeforeSetActive() override;
    void UpdateNotificationIcon(WindowKey key, NotificationInfo info);
    void OnCameraUpdated(CameraRig& rig);

    // The buttons that just open a window.
    OrderedMap<WindowKey, Ref<Button>> _windowButtons;
    OrderedMap<WindowKey, Ref<NotificationIcon>> _badges;
    // One of these shows in place of the window's ordinary badge.
    OrderedMap<WindowKey, Ref<NotificationIcon>> _newBadges;
    Ref<CanvasGroup> _craftButtonGroup;
    Ref<CanvasGroup> _goHomeButton;
    Ref<Button> _treasuresShopButton;
    Ref<Button> _heroesShopButton;
    Ref<Rect> _battleMapButton;
    Ref<Rect> _tasksButton;

    WindowsManager* _windows = nullptr;
    CentralBuilding* _centralBuilding = nullptr;
    MainPanelNotificationTracker* _tracker = nullptr;

    DESCRIBE(MainPanel, (Window), _windowButtons, _badges, _newBadges, _craftButtonGroup, _goHomeButton,
             _treasuresShopButton, _heroesShopButton, _battleMapButton, _tasksButton);
};

} // namespace greenhold::settlement
