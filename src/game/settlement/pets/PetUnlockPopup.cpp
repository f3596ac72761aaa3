/*
 * Fills the release window of a boxed pet and keeps the HUD's reminders in step with the pets that
 * can be let out. A click goes to Pets::Unlock, whose Unlocked event comes back to the tracker and
 * takes the reminder down. The tracker looks for new reminders when it is initialized and whenever
 * the ads counter changes; its map from pet to entry keeps a pet from getting two.
 */
#include "game/settlement/pets/PetUnlockPopup.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/ads/AdsWatchedObserver.h"
#include "game/settlement/pets/Pets.h"

namespace greenhold::settlement {

REGISTER(PetUnlockPopup);

void PetUnlockPopup::Validate() const {
    if (!_description || !_picture || !_name || !_releaseButton)
        throw Error("it needs a description, picture, name and releaseButton");
}

void PetUnlockPopup::OnCreate() {
    _releaseButton->Clicked.Subscribe(this, &PetUnlockPopup::OnReleaseClick);
}

const Pet* PetUnlockPopup::ShownPet() const {
    const auto* content = Content<PetUnlockPopupContent>();
    return content ? content->Pet : nullptr;
}

Task<> PetUnlockPopup::LoadResources(Scope* operation) {
    // Taken once, before the first SetText replaces the authored text; a later load would read the
    // tags from text already formatted.
    if (!_tags) _tags = RichTextTagsOf(_description->GetText());
    if (const Pet* pet = ShownPet()) {
        const AdsWatchedObserver* trigger = pet->AdsUnlocker();
        // With 5 ads watched and two tags, {0} is 5 and {1} and {2} are the tags; a pet without an
        // ads trigger shows 0.
        std::vector<std::string> arguments{std::to_string(trigger ? trigger->WatchedCount() : 0)};
        arguments.insert(arguments.end(), _tags->begin(), _tags->end());
        _description->SetText(FormatText(Localize(_descriptionLocKey), arguments));
        _picture->SetSprite(pet->Icon);
        _name->SetText(Localize(pet->Name));
    }
    return Window::LoadResources(operation);
}

void PetUnlockPopup::OnReleaseClick() {
    const Pet* pet = ShownPet();
    // Asked again at the click: once Unlock has set the level to 0, CanUnlock is false and a
    // further click does nothing.
    if (!pet || !_pets->CanUnlock(*pet)) return;
    _pets->Unlock(*pet);
    TryClose();
}

PetUnlockNotificationTracker::PetUnlockNotificationTracker(InGameNotifications& notifications, Pets& pets,
                                                           AdsCounter& adsCounter)
    : _notifications(notifications), _pets(pets), _adsCounter(adsCounter) {
    _notifications.Notifications.SubscribeRemove(this, &PetUnlockNotificationTracker::OnRemoved);
    _adsCounter.Changed.Subscribe(this, [this] { Push(); });
    _pets.Unlocked.Subscribe(this, &PetUnlockNotificationTracker::OnUnlocked);
}

void PetUnlockNotificationTracker::Dispose() {
    _notifications.Notifications.UnsubscribeRemove(this);
    _adsCounter.Changed.Unsubscribe(this);
}

Task<> PetUnlockNotificationTracker::Push() {
    // Several calls may wait here at once. The loop below does not suspend, so a later call finds
    // the entries of an earlier one.
    co_await Until([this] { return _pets.Initialized; });
    for (const Pet* pet : _pets.Settings().Pets) {
        if (!_pets.CanUnlock(*pet) || _pets.IsUnlocked(*pet)) continue;
        // A pet that has its reminder is passed over, and those after it still get theirs.
        if (HasReminder(*pet)) continue;
        const LockedPet* locked = _pets.LockedPets().Find(pet);
        if (!locked || !locked->Box) continue;
        _activePetsNotification[pet] = _notifications.AddNotification(InGameNotificationType::PetUnlock, locked->Box);
        Log::Info("[Pets] reminder for pet {}", pet->Id);
    }
}

// Only the notification itself is forgotten, whichever of the pets' reminders it was.
void PetUnlockNotificationTracker::OnRemoved(const InGameNotifications::Entry& removed) {
    // A pet forgotten here while still boxed can get a new reminder from the next Push.
    _activePetsNotification.RemoveIf([&removed](const auto& each) { return each.second == removed; });
}

void PetUnlockNotificationTracker::OnUnlocked(const Pet& pet) {
    const InGameNotifications::Entry* entry = _activePetsNotification.Find(&pet);
    if (!entry) return;
    // Copied and dropped from the map first: entry points into the map, and the removal below can
    // lead to OnRemoved, which edits it too.
    const InGameNotifications::Entry shown = *entry;
    _activePetsNotification.Remove(&pet);
    if (_notifications.Notifications.Contains(shown)) _notifications.Notifications.Remove(shown);
}

// The pets' reminders, after the HUD's list.
class PetRemindersInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<PetUnlockNotificationTracker>().WithOrder(Pets::Order);
    }

    DESCRIBE(PetRemindersInstaller, (Installer));
};
REGISTER(PetRemindersInstaller);

} // namespace greenhold::settlement
