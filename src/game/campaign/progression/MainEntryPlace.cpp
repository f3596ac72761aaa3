#include "game/campaign/progression/MainEntryPlace.h"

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

void MainEntryPlaceLauncher::Initialize() {
    _usedEntryPlace = _saver.EntryPlace;
    // Forgotten first, so that a failure below cannot reopen the place on every return.
    _saver.Clear();
    if (_usedEntryPlace == MainEntryPlaceType::HeroList) _heroesShop.Open();
    // The chests are sold in the shop, which opens once the main panel shows.
    if (_usedEntryPlace == MainEntryPlaceType::TreasureShop) _windows.ScheduleOpen(WindowKey::ShopWindow);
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
