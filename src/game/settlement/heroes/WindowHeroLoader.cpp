/*
 * Picks the hero for a building window and drives the icon and lock that show it. HeroOf decides
 * from the window's key first and from the building in its content second. The component registers
 * itself with the enclosing window, whose loading and unloading then run LoadResources and
 * UnloadResources. A window without a hero leaves both pictures untouched, so it relies on the
 * last unload having hidden them.
 */
#include "engine/async/Waits.h"
#include "engine/ui/Image.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/settlement/construction/BuildingWindow.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/logistics/StorageBuilding.h"
#include "game/settlement/production/ManufactoryBuilding.h"

namespace greenhold::settlement {
namespace {

// A storage of another supply type ends with no hero: the manufactory branch is tried only when
// the object has no StorageBuilding at all.
std::optional<HeroName> HeroOfBuilding(const Object& place) {
    if (const auto* storage = place.Get<StorageBuilding>()) {
        if (storage->Type() == SupplyType::Wood) return HeroName::Simon;
        if (storage->Type() == SupplyType::Rocks) return HeroName::Cowghoul;
        if (storage->Type() == SupplyType::Iron) return HeroName::Aizek;
    } else if (const auto* mill = place.GetInChildren<ManufactoryBuilding>()) {
        // Default in the settings counts as no hero, so callers never receive it.
        if (mill->Settings().Hero != HeroName::Default) return mill->Settings().Hero;
    }
    return std::nullopt;
}

std::optional<HeroName> HeroOf(const Window& window) {
    if (window.Key() == WindowKey::WatchTower) return HeroName::BlackWidow;
    if (window.Key() == WindowKey::RadioTower) return HeroName::Riruded;
    const auto* content = window.Content<BuildingWindowContent>();
    return content && content->Building ? HeroOfBuilding(content->Building->Owner()) : std::nullopt;
}

// Shows, on the building window around it, the hero whom that building belongs to: grey and with a lock until found.
class WindowHeroLoader : public Component, public IWindowResourceLoader {
public:
    void Inject(const HeroesInfoCollection& definitions, HeroesStorage& heroes) {
        _definitions = &definitions;
        _heroes = &heroes;
        // The component must sit somewhere below a Window, as the next line uses the result at
        // once.
        _window = Owner().GetInParents<Window>();
        _window->AddLoadResourcesHandler(*this);
    }

    Task<> LoadResources() override {
        constexpr float SecondsWithoutHero = 0.5f;
        const std::optional<HeroName> hero = HeroOf(*_window);
        // Without a hero the load still lasts half a second.
        if (!hero) {
            co_await Delay(SecondsWithoutHero);
            co_return;
        }
        // Asked anew at each load, so a hero unlocked since the last one appears in colour and
        // without the lock.
        const bool isLocked = !_heroes->IsUnlocked(*hero);
        _heroIcon->SetSprite((*_definitions)[*hero].Icons.Full);
        _heroIcon->Greyed = isLocked;
        _heroIcon->Owner().SetActive(true);
        _lockHeroState->SetActive(isLocked);
    }

    // Hides the icon as well as the lock, or a later load that finds no hero would still show the
    // previous one.
    void UnloadResources() override {
        _heroIcon->Owner().SetActive(false);
        _lockHeroState->SetActive(false);
    }

    void Validate() const {
        if (!_heroIcon || !_lockHeroState) throw Error("it needs a heroIcon and a lockHeroState");
    }

private:
    Ref<Image> _heroIcon;
    Ref<Object> _lockHeroState;

    const HeroesInfoCollection* _definitions = nullptr;
    HeroesStorage* _heroes = nullptr;
    Ref<Window> _window;

    DESCRIBE(WindowHeroLoader, (Component), _heroIcon, _lockHeroState);
};

REGISTER(WindowHeroLoader);

} // namespace
} // namespace greenhold::settlement
