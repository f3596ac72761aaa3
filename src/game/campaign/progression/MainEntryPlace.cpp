#include "game/campaign/progression/MainEntryPlace.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

constexpr std::string_view EntryPlaceKey = "MainEntryPlaceSaver";

} // namespace

void MainEntryPlaceSaver::Save() {
    _saves.Save(EntryPlaceKey, EntryPlace);
}

void MainEntryPlaceSaver::Load() {
    EntryPlace = _saves.Load(EntryPlaceKey, MainEntryPlaceType::None);
}

Task<> MainEntryPlaceLauncher::TryApply() {
    _usedEntryPlace = _saver.EntryPlace;
    // Forgotten first, so that a failure below cannot reopen the place on every return.
    _saver.Clear();
    if (_usedEntryPlace == MainEntryPlaceType::HeroList) _heroesShop.Open();
    if (_usedEntryPlace != MainEntryPlaceType::TreasureShop) co_return;
    // The chests are sold in the shop, which waits its turn among the popups once the main panel has come.
    co_await Until([this] { return _windows.GetWindow(WindowKey::MainPanel).State() == WindowState::Opened; });
    _windows.ScheduleOpen(WindowKey::ShopWindow);
}

} // namespace greenhold

namespace greenhold {
namespace {

// For a scene that only clears the place, as the loading scene does.
class MainEntryPlaceInstaller : public Installer {
    void Install(Container& container) override { container.Bind<MainEntryPlaceSaver>(); }

    DESCRIBE(MainEntryPlaceInstaller, (Installer));
};

// For the settlement, whose campaign data binds the saver.
class MainEntryPlaceLauncherInstaller : public Installer {
    void Install(Container& container) override { container.Bind<MainEntryPlaceLauncher>(); }

    DESCRIBE(MainEntryPlaceLauncherInstaller, (Installer));
};

REGISTER(MainEntryPlaceInstaller);
REGISTER(MainEntryPlaceLauncherInstaller);

} // namespace
} // namespace greenhold
