/*
 * Works out what the squad-building screen shows at the player's progress: the visitors' icons by
 * level, the visitors of the current location, and the buttons held back early on. Levels come in
 * as indexes from 0 and are looked up as numbers from 1. SnapUIToWorld stands apart and keeps a UI
 * element over a world point.
 */
#include "game/battle/lineup/SquadBuildingHud.h"

#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/story/SpecialCharacters.h"

namespace greenhold::battle {

REGISTER(SpecialCharactersInstaller);
REGISTER(BattleButtonsConfig);
REGISTER(SnapUIToWorld);

void SpecialCharactersIcons::Initialize() {
    _icons = {};
    for (const SpecialCharacterData* character : _collection) {
        _icons[character->UnlockHeroLevel] = character->HeroIcon;
        // A later entry for the same level replaces an earlier one.
        for (const int level : character->UnlockPartsLevels) _icons[level] = character->PartIcon;
    }
}

Sprite* SpecialCharactersIcons::TryGetIcon(int levelIndex) const {
    Sprite* const* icon = _icons.Find(levelIndex + 1);
    return icon ? *icon : nullptr;
}

void SpecialCharactersInstaller::Install(Container& container) {
    const int last = static_cast<int>(_collections.size()) - 1;
    // Past the last collection the last one stays in use: with three collections and a count of 5,
    // index 2 is taken.
    container.BindInstance(*_collections[Clamp(container.Resolve<ScenesSwitcher>().CompletedLevels(), 0, last)]);
    container.Bind<SpecialCharactersIcons>();
}

void SpecialCharactersInstaller::Validate() const {
    if (_collections.empty()) throw Error("it needs the visitors of at least one location");
    for (const SpecialCharactersDataCollection* collection : _collections)
        if (!collection) throw Error("a location's visitors are missing");
}

bool BattleButtonsConfig::IsActive(int completedLocations, int levelIndex, BattleButtonType type) const {
    // Buttons are hidden only in the first location; a level without an entry in _toHide shows
    // them all.
    if (completedLocations > 0) return true;
    const BattleButtonTypesCollection* hidden = _toHide.Find(levelIndex + 1);
    return !hidden || std::ranges::find(hidden->Types, type) == hidden->Types.end();
}

void SnapUIToWorld::OnLateUpdate() {
    const Camera* camera = Camera::Main();
    if (!_ui || !_snapPoint || !camera) return;
    _ui->Owner().SetPosition(camera->WorldToScreenPoint(_snapPoint->Position()));
}

} // namespace greenhold::battle
