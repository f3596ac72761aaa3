#include "game/settlement/hud/InGameNotifications.h"

#include <ranges>

#include "game/economy/supplies/Storages.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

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
                                         LocationSurvivors& survivors, Feedbacks& feedbacks)
    : _settings(settings), _buildings(buildings), _storages(storages) {
    Notifications.SubscribeForEach(this, [&feedbacks] { feedbacks.Play(FeedbackType::InGameNotification); });
    survivors.InGame.SubscribeForEach(this, &InGameNotifications::WatchSurvivor);
    survivors.InGame.SubscribeRemove(this, &InGameNotifications::ForgetSurvivor);
    constructionSite.Finished.Subscribe(this, [this](const EstateRecord& record) {
        AddNotification(InGameNotificationType::ConstructionCompleted,
                        ObjectOf(_buildings.GetBuildingPlace(*record.Estate)));
    });
}

void InGameNotifications::Initialize() {
    _storages[SupplyType::PurificatedWater].Changed.Subscribe(this, &InGameNotifications::CheckWater);
    CheckWater();
}

void InGameNotifications::CheckWater() {
    const Storage& water = _storages[SupplyType::PurificatedWater];
    const bool hasRoom = water.Count() < water.Capacity();
    if (hasRoom && _water) {
        Notifications.Remove(std::exchange(_water, {}));
    } else if (!hasRoom && !_water && water.Capacity() > 0) {
        _water = AddNotification(InGameNotificationType::Water,
                                 ObjectOf(_buildings.GetBuildingPlace(EstateGroup::WATER_PURIFICATION)));
    }
}

void InGameNotifications::WatchSurvivor(const Ref<InGameSurvivor>& survivor) {
    survivor->Scared.Changed.Subscribe(this, &InGameNotifications::OnScaredChanged);
    OnScaredChanged(survivor->Scared.Value(), survivor.Get());
}

// One who leaves the game in fright would never calm down.
void InGameNotifications::ForgetSurvivor(const Ref<InGameSurvivor>& survivor) {
    if (!survivor) return;
    survivor->Scared.Changed.Unsubscribe(this);
    OnScaredChanged(false, survivor.Get());
}

void InGameNotifications::OnScaredChanged(bool isScared, InGameSurvivor* survivor) {
    if (isScared == _scared.Contains(survivor)) return;
    if (isScared) {
        _scared[survivor] = AddNotification(InGameNotificationType::Scared, survivor->Owner());
    } else {
        Notifications.Remove(_scared.At(survivor));
        _scared.Remove(survivor);
    }
}

InGameNotifications::Entry InGameNotifications::AddNotification(InGameNotificationType type, Ref<Object> reason,
                                                                float timerDuration) {
    Entry entry = std::make_shared<InGameNotification>(reason, GetNotificationData(type), type, timerDuration);
    Notifications.Add(entry);
    return entry;
}

const InGameNotificationData& InGameNotifications::GetNotificationData(InGameNotificationType type) const {
    if (const InGameNotificationData* data = _settings.Data.Find(type)) return *data;
    throw Error("The notification settings have no entry for {}", ToValue(type).AsText());
}

void InGameNotifications::RemoveAllWithType(InGameNotificationType type) {
    const std::vector<Entry> all = Notifications.Snapshot();
    for (const Entry& entry : all | std::views::reverse)
        if (entry->Type == type) Notifications.Remove(entry);
}

} // namespace greenhold::settlement
