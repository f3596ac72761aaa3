/*
 * Turns timeline events and one trigger into deliveries, from picking spawn, drop and exit points
 * to granting the supplies. Each box comes from SpawnCargo, which lists it, and then FillSupplies,
 * which sets its shares; walking and flying carriers get there through CargoDrop, while the bus
 * and the floating boxes do it at the start. Boxes is shared state: the search for a drop point
 * reads it to keep boxes apart, and RemoveBox takes them out. Claim only marks and grants a share,
 * so removing the box is a separate call.
 */
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/tween/Tween.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/utility/ObjectDestroyer.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/logistics/ExtraSupplies.h"

namespace greenhold::settlement {
namespace {

constexpr float DropScatter = 4;
constexpr float BoxSpacing = 1;
constexpr float FallSeconds = 1.5f;
constexpr float FloatSpeed = 1;

// For the timeline a delivery begins and ends in one step.
class DeliveryOccasion : public IOccasion, public IVisibleOccasion {
public:
    DeliveryOccasion(SuppliesDeliveryDispatcher& dispatcher, DeliveryType type, const VisibleOccasionData& data)
        : _dispatcher(dispatcher), _type(type), _data(data) {}

    Task<> Run() override {
        _dispatcher->StartDelivery(_type);
        return {};
    }
    Task<> Execution() override { return {}; }
    const VisibleOccasionData& VisibleData() const override { return _data; }

private:
    Ref<SuppliesDeliveryDispatcher> _dispatcher;
    DeliveryType _type;
    // Refers into the settings, which must outlive the occasion.
    const VisibleOccasionData& _data;
};

std::vector<Vec3> ShuffledPositions(const std::vector<Ref<Object>>& points) {
    std::vector<Vec3> positions;
    for (const auto& point : points) positions.push_back(point->Position());
    Random::Shuffle(positions);
    return positions;
}

// Rounds up, so a positive amount never gives an empty share: 3 / 10 gives 1.
int CeilDivide(int amount, float parts) {
    return CeilToInt(static_cast<float>(amount) / parts);
}

} // namespace

SuppliesDeliveryDispatcher::SuppliesDeliveryDispatcher(const DelivererPoints& points,
                                                       const SuppliesDeliverySettings& settings,
                                                       ExtraSupplies& extraSupplies, ITimelineBehaviour& timeline,
                                                       ObjectDestroyer& destroyer, Storages& storages,
                                                       Calculator& calculator, GameTimeService& clock,
                                                       DeliveriesSession& session)
    : _points(points),
      _settings(settings),
      _extraSupplies(extraSupplies),
      _destroyer(destroyer),
      _storages(storages),
      _calculator(calculator),
      _clock(clock),
      _session(session) {
    const auto add = [&](TimelineEventType event, DeliveryType type) {
        timeline.AddOccasionFactory(event, [this, type](int, const TimelineRecord&) {
            return std::make_shared<DeliveryOccasion>(*this, type, *_settings.Occasions.At(type));
        });
    };
    add(TimelineEventType::CowDelivery, DeliveryType::Cow);
    add(TimelineEventType::CopterDelivery, DeliveryType::Copter);
    add(TimelineEventType::WaterDelivery, DeliveryType::Water);
    add(TimelineEventType::BusColaDelivery, DeliveryType::ZiveRazi);
    add(TimelineEventType::BalloonDelivery, DeliveryType::Balloon);
}

void SuppliesDeliveryDispatcher::StartDelivery(DeliveryType type, int floatingBoxes) {
    if (type == DeliveryType::ZiveRazi)
        SendBus();
    else if (type != DeliveryType::Water)
        SendCarrier(type);
    else
        for (int i = 0; i < floatingBoxes; ++i) SendFloatingBox();
    DeliveryStarted.Raise(type);
}

DeliveryBox& SuppliesDeliveryDispatcher::SpawnCargo(Vec3 position, DeliveryType type) {
    const SupplyType supply = GetSuppliesType(type);
    const auto& source = SuppliesUtils::IsProcessedSupply(supply) ? _settings.ProcessedChest
                         : supply == SupplyType::Water            ? _settings.WaterChest
                                                                  : _settings.SuppliesChest;
    DeliveryBox& box = Instantiate(source, position, NoRotation);
    box.SuppliesType = supply;
    box.DeliveryType = type;
    box.ArrivedTime = _clock.ElapsedSeconds;
    // Listeners read the delivery type as the box is added, so it must be set by now; the shares
    // are still empty.
    Boxes.Add(box);
    return box;
}

// Works out the full amount from the supply's formula and splits it into the shares: an amount of
// 41 gives Normal 5, and Extra 41 for a basic supply or 11 for a processed one. New shares are
// ungathered, so filling a box again would make it claimable again.
void SuppliesDeliveryDispatcher::FillSupplies(DeliveryBox& box) {
    const SupplyType type = box.DeliveryType == DeliveryType::ZiveRazi ? SupplyType::DevoCola : box.SuppliesType;
    const bool isProcessed = SuppliesUtils::IsProcessedSupply(type);
    std::string_view formula = isProcessed ? _settings.ProcessedSuppliesFormula : _settings.BasicSuppliesFormula;
    if (type == SupplyType::Water) formula = _settings.WaterFormula;
    if (type == SupplyType::DevoCola) formula = _settings.ZiveRaziFormula;
    // The basic supply behind a processed one takes the place of SUPPLY_TYPE in the formula.
    const std::string basic = EnumName(SuppliesUtils::GetBasicSupplyByProcessed(type));
    const int amount = CeilToInt(_calculator.GetValue(ReplaceAll(formula, "SUPPLY_TYPE", basic)));
    box.Normal = {type, CeilDivide(amount, 10)};
    box.Extra = {type, isProcessed ? CeilDivide(amount, 4) : amount};
}

void SuppliesDeliveryDispatcher::RemoveBox(Ref<DeliveryBox> box) {
    // Does nothing for a box that isn't listed, so a second call has no effect, as when the popup
    // has already removed the bus's box. A destroyed box still loses its entry.
    if (!Boxes.Remove(box) || !box) return;
    Object& object = box->Owner();
    // A fall or float still running would fight the farewell over the position. The farewell lasts
    // 0.5 + 0.2 + 0.35 = 1.05 s, with the turn beside the jump, and then destroys the object.
    Tween::KillAll(object);
    Tween::Sequence(&object)
        .Append(Tween::Jump(&object, object, object.Position(), 1.2f, 1, 0.5f).Ease(Ease::OutQuad))
        .Join(Tween::Rotate(&object, object, Vec3(0, 360, 0), 0.5f, Turn::ByWorldAxes))
        .Append(Tween::Scale(&object, object, object.LocalScale() * 1.2f, 0.2f).Ease(Ease::OutBack))
        .Append(Tween::Scale(&object, object, 0.f, 0.35f).Ease(Ease::InBack))
        .OnComplete([&object] { Destroy(object); });
}

void SuppliesDeliveryDispatcher::Tick() {
    // At most one box goes per tick, the first that is destroyed or older than the delay.
    const auto expired = std::ranges::find_if(Boxes, [this](const Ref<DeliveryBox>& box) {
        return !box || _clock.ElapsedSeconds - box->ArrivedTime > _settings.BoxDisappearDelay;
    });
    if (expired != Boxes.end()) RemoveBox(*expired);
    // The condition comes first, so the session flag is set only when it is met. _triggers must
    // have been injected by now.
    if (_triggers->IsHappened(*_settings.SingleWaterBoxCondition) &&
        !std::exchange(_session.HasSingleWaterPlayed, true))
        StartDelivery(DeliveryType::Water, 1);
}

void SuppliesDeliveryDispatcher::SendCarrier(DeliveryType type) {
    const Object& spawn = GetSpawn(type);
    // Picked before the carrier exists: it throws when no point is far enough, and would otherwise
    // leave a carrier behind with no orders.
    const Vec3 exit = GetExitPoint(spawn.Position());
    Deliverer& carrier = CreateCarrier(type, spawn.Position(), spawn.Rotation());
    carrier.DropPoint = GetDropPoint(type);
    carrier.ExitPoint = exit;
    carrier.CargoDrop.Subscribe(this, &SuppliesDeliveryDispatcher::OnCargoDrop);
    carrier.StartDelivery();
    Deliverers.Add(carrier);
}

Task<> SuppliesDeliveryDispatcher::SendBus() {
    const Ref path = _points.BusPath;
    Spline& road = *path->Spline;
    // The bus drives the spline backwards, from 1 to 0, hence the reversed forward.
    const SplineSample start = road.Evaluate(1);
    const Ref<Deliverer> bus = CreateCarrier(DeliveryType::ZiveRazi, start.Position, LookRotation(-start.Forward));
    bus->Owner().Require<SplineNavAgent>().Spline = road;
    bus->DropPoint = road.Evaluate(path->Stop).Position;
    bus->ExitPoint = road.Evaluate(0).Position;

    const Ref<DeliveryBox> box = SpawnCargo(start.Position, DeliveryType::ZiveRazi);
    FillSupplies(*box);
    box->Owner().SetParent(&bus->Owner());
    box->Owner().SetLocalPosition(bus->BoxPlace);
    bus->Box = box;
    bus->StartDelivery();

    // The ride is over when the bus is gone, starts to leave or has an emptied box. The box is
    // then removed in each case, as it rides on the bus and can't stay behind.
    co_await Until([bus, box] { return !bus || bus->IsLeaving() || (box && box->IsFullyGathered()); });
    RemoveBox(box);
    if (bus) _destroyer.Add(bus->Owner());
}

Task<> SuppliesDeliveryDispatcher::SendFloatingBox() {
    const Ref<DeliveryBox> box = SpawnCargo(GetSpawn(DeliveryType::Water).Position(), DeliveryType::Water);
    FillSupplies(*box);
    // Set before floating, so that GetDropPoint treats the destination as taken while the box is
    // still on its way.
    box->SetDropPoint(GetDropPoint(DeliveryType::Water));
    const Ref sound = box->Owner().Get<AudioSource>();
    if (sound) sound->Play();
    co_await Tween::Move(this, box->Owner(), box->DropPoint(), FloatSpeed).SpeedBased().Ease(Ease::Linear);
    FadeOutSound(this, sound);
}

Deliverer& SuppliesDeliveryDispatcher::CreateCarrier(DeliveryType type, Vec3 position, Quat rotation) {
    const TemplateOf<Deliverer>& source = _settings.Carriers.At(type);
    // Keeps the template's own height: one placed at y 10 appears 10 above the spawn point.
    Deliverer& carrier = Instantiate(source, position + Axis::Up * source->Prototype().LocalPosition().y, rotation);
    carrier.DeliveryType = type;
    carrier.Left.Subscribe(this, [this](Deliverer& left) {
        Deliverers.Remove(left);
        _destroyer.Add(left.Owner());
    });
    return carrier;
}

void SuppliesDeliveryDispatcher::OnCargoDrop(Deliverer& carrier) {
    // The first drop ends the carrier's listing; a second finds nothing to remove.
    Deliverers.Remove(carrier);
    // Scatters within a flat circle: (0.5, -0.25) × 4 lands 2 along x and -1 along z from the drop
    // point.
    const Vec2 scatter = Random::InsideUnitCircle() * DropScatter;
    const Vec3 landing = carrier.DropPoint + Vec3(scatter.x, 0, scatter.y);
    const bool walks = carrier.DeliveryType == DeliveryType::Cow;
    DeliveryBox& box = SpawnCargo(walks ? landing : carrier.Owner().Position(), carrier.DeliveryType);
    FillSupplies(box);
    carrier.Box = box;
    if (!walks) Fall(box.Owner(), landing).Within(&box);
}

Task<> SuppliesDeliveryDispatcher::Fall(Ref<Object> box, Vec3 to) {
    // A move cut short ends here, without dust.
    if (!co_await Tween::Move(this, box, to, FallSeconds).Ease(Ease::InQuad)) co_return;
    const Ref<Object> dust = Instantiate(*_settings.DustVfxDrop, box.Get());
    dust->SetLocalPosition({0, -0.2f, 0});
    dust->SetLocalScale(0.4f);
    // Two yoyo loops grow the box by a fifth and bring it back, in 0.8 s altogether.
    co_await Tween::Scale(this, box, box->LocalScale() * 1.2f, 0.4f).Loops(2, Loop::Yoyo);
    if (dust) Destroy(*dust);
}

const Object& SuppliesDeliveryDispatcher::GetSpawn(DeliveryType type) const {
    return *Random::Pick(type == DeliveryType::Water ? _points.WaterSpawnPoints : _points.GroundPoint);
}

// Takes the first point in random order that is more than BoxSpacing away from the drop point of
// each live box. When all are taken, boxes share a random one. The list of points must not be
// empty.
Vec3 SuppliesDeliveryDispatcher::GetDropPoint(DeliveryType type) const {
    const std::vector<Vec3> candidates =
        ShuffledPositions(type == DeliveryType::Water ? _points.WaterPoints : _points.DropPoints);
    for (const Vec3& point : candidates)
        if (std::ranges::none_of(
                Boxes, [&](const auto& box) { return box && Distance(box->DropPoint(), point) <= BoxSpacing; }))
            return point;
    return candidates.front();
}

Vec3 SuppliesDeliveryDispatcher::GetExitPoint(Vec3 spawn) const {
    for (const Vec3& point : ShuffledPositions(_points.GroundPoint))
        if (Distance(point, spawn) > DelivererPoints::ShortestCrossing) return point;
    throw Error("Can't find exit point");
}

SupplyType SuppliesDeliveryDispatcher::GetSuppliesType(DeliveryType type) const {
    if (type == DeliveryType::Cow) return SupplyType::Water;
    std::array candidates{SupplyType::Wood, SupplyType::Rocks, SupplyType::Iron, SupplyType::Bricks,
                          SupplyType::WoodPlanks};
    Random::Shuffle(candidates);
    // The first type in random order with an available storage wins; with none, it is wood.
    const auto found =
        std::ranges::find_if(candidates, [this](SupplyType each) { return _storages.IsStorageAvailable(each); });
    return found == candidates.end() ? SupplyType::Wood : *found;
}

void SuppliesDeliveryDispatcher::Claim(DeliveryBox::Share& share, const ISuppliesAddSource& source) {
    // Marked before granting, so a repeated claim grants nothing.
    if (std::exchange(share.IsGathered, true)) return;
    if (std::ranges::count(_settings.StandartSupplyTypesFilter, share.Type) > 0)
        _storages[share.Type].PutFromSource(source, share.Count);
    else if (_storages.IsStorageInfinite(share.Type))
        _storages[share.Type].PutImmediately(share.Type, share.Count);
    else
        _extraSupplies.Add(ExtraSuppliesType::MiniGamesReward, {{share.Type, share.Count}});
}

} // namespace greenhold::settlement
