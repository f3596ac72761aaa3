#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/windows/Window.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class AdsCounter;
}

namespace greenhold::settlement {

class Pets;
struct Pet;

// Opened from a pet's box once enough ads have been watched: it says how many ads freed the pet, and its button lets
// the pet out.
class PetUnlockPopup : public Window {
public:
    void Inject(Pets& pets) { _pets = &pets; }
    void Validate() const;

    void OnReleaseClick();
    const Pet* ShownPet() const;

private:
    Task<> LoadResources(Scope* operation) override;
    void OnCreate() override;

    Ref<Text> _description;
    TextKey _descriptionLocKey;
    Ref<Image> _picture;
    Ref<Text> _name;
    Ref<Button> _releaseButton;
    // Authored in the description; arguments from {1} on.
    std::optional<std::vector<std::string>> _tags;

    Pets* _pets = nullptr;

    DESCRIBE(PetUnlockPopup, (Window), _description, _descriptionLocKey, _picture, _name, _releaseButton);
};

// Puts one reminder on the HUD for each boxed pet that can be let out, in the order of the pets' list, and takes it
// down when the pet is let out. Owned by the settlement context.
class PetUnlockNotificationTracker : public Service, public IInitializable, public IDisposable {
public:
    PetUnlockNotificationTracker(InGameNotifications& notifications, Pets& pets, AdsCounter& adsCounter);

    void Initialize() override { Push(); }
    void Dispose() override;

    bool HasReminder(const Pet& pet) const { return _activePetsNotification.Contains(&pet); }

private:
    Task<> Push();
    void OnRemoved(const InGameNotifications::Entry& removed);
    void OnUnlocked(const Pet& pet);

    InGameNotifications& _notifications;
    Pets& _pets;
    AdsCounter& _adsCounter;
    OrderedMap<const Pet*, InGameNotifications::Entry> _activePetsNotification;
};

} // namespace greenhold::settlement
