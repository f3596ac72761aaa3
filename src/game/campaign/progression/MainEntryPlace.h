#pragma once

#include "engine/base/Describe.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/Loading.h"

namespace greenhold {

class HeroesShop;
class WindowsManager;

enum class MainEntryPlaceType { None, HeroList, TreasureShop };
DESCRIBE_ENUM(MainEntryPlaceType, None, HeroList, TreasureShop);

// Where the settlement opens when the player comes back from a battle. Made by each scene's context, which reads the
// save at once; a fresh start clears it.
class MainEntryPlaceSaver : public Service, public IMainEntryPlace {
public:
    explicit MainEntryPlaceSaver(ISaveLoad& saves) : _saves(saves) { Load(); }

    MainEntryPlaceType EntryPlace = MainEntryPlaceType::None;

    void SetEntryPlace(MainEntryPlaceType place) {
        EntryPlace = place;
        Save();
    }
    void Save();
    void Clear() override { SetEntryPlace(MainEntryPlaceType::None); }
    void Load();

private:
    ISaveLoad& _saves;
};

// Opens the place that a battle chose, once, as the settlement comes up. Owned by the settlement's context.
class MainEntryPlaceLauncher : public Service, public IInitializable {
public:
    MainEntryPlaceLauncher(MainEntryPlaceSaver& saver, HeroesShop& heroesShop, WindowsManager& windows)
        : _saver(saver), _heroesShop(heroesShop), _windows(windows) {}

    void Initialize() override { TryApply(); }
    MainEntryPlaceType UsedEntryPlace() const { return _usedEntryPlace; }

private:
    Task<> TryApply();

    MainEntryPlaceSaver& _saver;
    HeroesShop& _heroesShop;
    WindowsManager& _windows;
    MainEntryPlaceType _usedEntryPlace = MainEntryPlaceType::None;
};

} // namespace greenhold
