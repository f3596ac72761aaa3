/*
 * Keeps the list of open notifications and adds two kinds by itself: one when a construction
 * finishes and one while the purified water storage is full. Everything added passes through the
 * one reactive list, which also triggers the feedback. Initialize starts the watch on the water,
 * and CheckWater remembers its own entry so as to add it once and take it back later.
 */
#include "game/settlement/hud/InGameNotifications.h"

#include <ranges>

#include "game/economy/supplies/Storages.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

// Passes a missing place on as null, which gives a notification without a reason.
Object* ObjectOf(const BuildingPlace* place) {
    return place ? &place->Owner() : nullptr;
}

} // namespace

REGISTER(InGameNotificationsSettings);

void InGameNotificationData::Validate() const {
    if (!Icon) throw Error("A notification needs an icon");
}

InGameNotifications::InGameNotifications(const InGameNotificationsSettings& settings,
                                         ConstructionSite& constructionSite, Buildings& buildings, Storages& storages,
                                         Feedbacks& feedbacks)
    : _settings(settings), _buildings(buildings), _storages(storages) {
    Notifications.SubscribeForEach(this, [&feedbacks] { feedbacks.Play(FeedbackType::InGameNotification); });
    constructionSite.Finished.Subscribe(this, [this](const EstateRecord& record) {
        AddNotification(InGameNotificationType::ConstructionCompleted,
                        ObjectOf(_buildings.GetBuildingPlace(*record.Estate)));
    });
}

void InGameNotifications::Initialize() {
    _storages[SupplyType::PurificatedWater].Changed.Subscribe(this, &InGameNotifications::CheckWater);
    // A storage that is already full may not change again, so its state is checked once up front.
    CheckWater();
}

// With a capacity of 10, reaching 10 adds the entry, further changes at 10 add nothing, and 9
// removes it. A capacity of 0 has no room either, but raises nothing.
void InGameNotifications::CheckWater() {
    const Storage& water = _storages[SupplyType::PurificatedWater];
    const bool hasRoom = water.Count() < water.Capacity();
    if (hasRoom && _water) {
        // The member is emptied before the list tells its listeners of the removal.
        Notifications.Remove(std::exchange(_water, {}));
    } else if (!hasRoom && !_water && water.Capacity() > 0) {
        _water = AddNotification(InGameNotificationType::Water,
                                 ObjectOf(_buildings.GetBuildingPlace(EstateGroup::WATER_PURIFICATION)));
    }
}

InGameNotifications::Entry InGameNotifications::AddNotification(InGameNotificationType type, Ref<Object> reason,
                                                                float timerDuration) {
    // The notification refers to the data inside the settings instead of copying it, so the
    // settings must outlive every entry. A type without data throws here, before the list changes.
    Entry entry = std::make_shared<InGameNotification>(reason, GetNotificationData(type), type, timerDuration);
    Notifications.Add(entry);
    return entry;
}

const InGameNotificationData& InGameNotifications::GetNotificationData(InGameNotificationType type) const {
    if (const InGameNotificationData* data = _settings.Data.Find(type)) return *data;
    throw Error("The notification settings have no entry for {}", ToValue(type).AsText());
}

void InGameNotifications::RemoveAllWithType(InGameNotificationType type) {
    // Removing alters the list, so the loop walks a copy, which also keeps the entries alive
    // meanwhile.
    const std::vector<Entry> all = Notifications.Snapshot();
    for (const Entry& entry : all | std::views::reverse)
        if (entry->Type == type) Notifications.Remove(entry);
}

} // namespace greenhold::settlement
