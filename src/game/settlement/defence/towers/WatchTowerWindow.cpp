/*
 * Fills the window for one tower: the base resources load first, then the tower's range is shown,
 * the camera moves and the labels are written from its current stats. Those values are read once
 * per load. Unloading takes back the range and the worker panel before the base class unloads.
 */
#include "game/settlement/defence/towers/WatchTowerWindow.h"

#include <regex>

#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/defence/towers/RadiusDisplayer.h"
#include "game/settlement/defence/towers/WatchTower.h"
#include "game/settlement/production/AddWorkerComponent.h"

namespace greenhold::settlement {
namespace {

constexpr float TowerLookSeconds = 0.4f;
// Of the screen's height, from its bottom: the tower shows above the window.
constexpr float TowerScreenHeight = 0.66f;
// Shots in a while, for the label of the pace.
constexpr float SpeedScale = 25;

// A title's placeholders are for other windows.
std::string WithoutPlaceholders(const std::string& text) {
    // Takes the blanks before a placeholder along with it: "Tower {0}" becomes "Tower". The lazy
    // match stops at the first closing brace, so text between two placeholders survives.
    static const std::regex placeholder(R"(\s*\{.*?\})");
    return std::regex_replace(text, placeholder, "");
}

} // namespace

REGISTER(WatchTowerWindow);

void WatchTowerWindow::Inject(Container& container, CameraController& camera, RadiusDisplayer& radius) {
    // This Inject hides the base class's one, so the base gets its dependencies through an
    // explicit call.
    container.Call(static_cast<BuildingWindow&>(*this), &BuildingWindow::Inject);
    _camera = &camera;
    _radius = &radius;
}

Task<> WatchTowerWindow::LoadResources(Scope* operation) {
    co_await BuildingWindow::LoadResources(operation);
    WatchTower& tower = *Target().Owner().GetInChildren<WatchTower>();
    const ShooterStats& stats = tower.CurrentStats();

    _shownTower = tower.Owner();
    _radius->ShowRadius(tower.Owner(), stats.Range);
    const Vec2 screen = Global<Screen>().Size;
    _camera->LookAt(tower.Owner().Position(), TowerLookSeconds,
                    Vec2(static_cast<float>(static_cast<int>(screen.x) / 2), screen.y * TowerScreenHeight));

    const bool isCatapult = tower.GetWorkType() == WorkType::Catapult;
    _title->SetText(WithoutPlaceholders(Localize(isCatapult ? "Craft_Catapult_name" : "Menu_buildings_WatchTower")));
    _damage->SetText("{}", static_cast<int>(tower.Damage().ResultValue()));
    // The fraction is cut off: a Countdown of 2 gives 12.5 and shows 12.
    _attackSpeed->SetText("{}", static_cast<int>(SpeedScale / stats.Countdown));
    _critChance->SetText("{:g}", stats.CritChance * 100);
    _critMultiplier->SetText("{:g}", stats.CritDamageMultiplier);
    _addWorkerComponent->Set(tower);
}

void WatchTowerWindow::UnloadResources() {
    // The exchange empties the field, so a second unload, or one before the tower was noted,
    // leaves the displayer alone.
    if (const Ref<Object> tower = std::exchange(_shownTower, {})) _radius->HideRadius(*tower);
    _addWorkerComponent->Dispose();
    BuildingWindow::UnloadResources();
}

} // namespace greenhold::settlement
