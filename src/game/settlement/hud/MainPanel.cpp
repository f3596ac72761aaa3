/*
 * Runs the main panel's buttons, their badges and the button that leads the camera home. The
 * tracker holds two flags per window, default and new; setting one raises Changed, on which the
 * panel redraws that window's badges, and closing the window clears both. Each opening of the
 * panel redraws all badges from the tracker. The home button follows the camera, reacting to every
 * rig update.
 */
#include "game/settlement/hud/MainPanel.h"

#include "engine/render/VirtualCamera.h"
#include "game/campaign/shop/ShopWindow.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraUtils.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/CentralBuilding.h"

namespace greenhold::settlement {
namespace {

constexpr float HomeRadius = 30;
constexpr float HomeSeconds = 1;

} // namespace

REGISTER(MainPanel);

MainPanelNotificationTracker::MainPanelNotificationTracker(WindowsManager& windowsManager) {
    using enum WindowKey;
    // SetFlag looks its key up among these entries, so a window must be listed here before it can
    // be flagged.
    for (const WindowKey key : {TasksWindow, Upgrades, HeroesShop, TreasureShop, BattleMap}) _notifications[key] = {};
    windowsManager.Closed.Subscribe(this, &MainPanelNotificationTracker::OnWindowClosed);
}

void MainPanelNotificationTracker::SetFlag(WindowKey key, bool set, NotificationType type) {
    NotificationInfo& info = _notifications.At(key);
    (type == NotificationType::New ? info.NewValue : info.DefaultValue) = set;
    // Raised even if the flag already had this value, so listeners must bear repeated calls.
    Changed.Raise(key, info);
}

void MainPanelNotificationTracker::OnWindowClosed(WindowKey key) {
    // Closed reports other windows too, and SetFlag expects a tracked key.
    if (!_notifications.Contains(key)) return;
    SetFlag(key, false, NotificationType::Default);
    SetFlag(key, false, NotificationType::New);
}

void MainPanel::Inject(WindowsManager& windowsManager, CentralBuilding& centralBuilding,
                       CameraController& cameraController, MainPanelNotificationTracker& tracker) {
    _windows = &windowsManager;
    _centralBuilding = &centralBuilding;
    _tracker = &tracker;
    // The key is captured by value, because the loop variable is gone by the time of a click.
    for (const auto& [key, button] : _windowButtons)
        button->Clicked.Subscribe(this, [&windowsManager, key] { windowsManager.Open(key); });
    // Wired apart from the buttons above because this window is opened with content that names the
    // tab to show.
    _treasuresShopButton->Clicked.Subscribe(this, &MainPanel::OnShopButtonClick);
    _goHomeButton->Owner().Require<Button>().Clicked.Subscribe(this, [this, &cameraController] {
        cameraController.LookAt(_centralBuilding->Owner().Position(), HomeSeconds);
    });
    CameraRig::Updated().Subscribe(this, &MainPanel::OnCameraUpdated);
    tracker.Changed.Subscribe(this, &MainPanel::UpdateNotificationIcon);
}

void MainPanel::CheckContent() const {
    Window::CheckContent();
    if (!_craftButtonGroup || !_goHomeButton) throw Error("It needs a craftButtonGroup and a goHomeButton");
    if (!_battleMapButton || !_tasksButton || !_heroesShopButton || !_treasuresShopButton)
        throw Error("It needs a battleMapButton, a tasksButton, a heroesShopButton and a treasuresShopButton");
    // Called for its check alone: Inject needs a Button on the same object as the group.
    _goHomeButton->Owner().Require<Button>();
}

void MainPanel::OnShopButtonClick() {
    _windows->Open(WindowKey::ShopWindow, std::make_shared<ShopWindowContent>(ShopTabType::General));
}

void MainPanel::BeforeSetActive() {
    for (const auto& [key, info] : _tracker->Notifications()) UpdateNotificationIcon(key, info);
}

// The new badge takes precedence: with both flags set it shows and the default one hides. A window
// that has no new badge shows its default one regardless of the new flag. Keys without badges are
// passed over.
void MainPanel::UpdateNotificationIcon(WindowKey key, NotificationInfo info) {
    const Ref<NotificationIcon>* newBadge = _newBadges.Find(key);
    if (newBadge) (*newBadge)->Set(info.NewValue);
    if (const Ref<NotificationIcon>* badge = _badges.Find(key))
        (*badge)->Set(info.DefaultValue && !(newBadge && info.NewValue));
}

void MainPanel::OnCameraUpdated(CameraRig& rig) {
    // Distance is measured from the centre of the view, not from the camera itself. At exactly 30
    // the button is still hidden; at 31 it shows.
    const Vec3 centre = CameraUtils::FrustumCenter(rig.OutputCamera());
    const bool isAway = Distance(centre, _centralBuilding->Owner().Position()) > HomeRadius;
    _goHomeButton->Alpha = isAway ? 1 : 0;
    // Alpha alone would leave an invisible button that still catches taps, so input is switched
    // along with it.
    _goHomeButton->Interactable = _goHomeButton->BlocksRaycasts = isAway;
}

} // namespace greenhold::settlement
