/*
 * Builds boost gates from level items and applies them to the squad on contact. The factory copies
 * a prototype boost per gate, hangs the gate under a moving container and links it to the previous
 * container when both stand side by side. A unit's touch reaches the container, which picks a
 * side, spends itself and its sibling, applies the boost and raises its events. The factory
 * answers the used event by destroying that container, so the order of steps on entry matters.
 */
#include "game/battle/road/Gates.h"

#include "engine/tween/Tween.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/Movement.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {

REGISTER(BoostGate);
REGISTER(BoostGatesContainer);
REGISTER(GatesDataCollection);

namespace {

// Gates this near along the road stand side by side.
constexpr float PairDistance = 0.1f;

} // namespace

// The sign picks the direction and the size the number of repeats: 3 creates three units, -2
// removes the last unit twice, and 0 does nothing.
void AddUnitBoostVariant::ApplyToSquad(HeroesSquad& squad) {
    if (BoostValue > 0)
        for (int i = 0; i < BoostValue; ++i) _heroesFactory->CreateDefaultUnit();
    else
        for (int i = 0; i < -BoostValue; ++i) squad.RemoveLastUnit();
}

// The whole percent becomes a fraction, so 25 is passed as 0.25 and -10 as -0.1.
void AttackDamageBoostVariant::ApplyToSquad(HeroesSquad& squad) {
    squad.ApplyModifier(UnitStatsType::Damage, static_cast<float>(BoostValue) / 100);
}

void CriticalChanceBoostVariant::ApplyToSquad(HeroesSquad& squad) {
    squad.ApplyModifier(UnitStatsType::CriticalChance, static_cast<float>(BoostValue) / 100);
}

// A negative value flips its sign on the way to healing: -20 heals by 20, while 20 deals 20
// damage.
void TakeDamageBoostVariant::ApplyToSquad(HeroesSquad& squad) {
    if (BoostValue < 0)
        squad.Heal(static_cast<float>(-BoostValue));
    else
        squad.TakeDamage(static_cast<float>(BoostValue));
}

void BoostGate::Configure(std::unique_ptr<GatesBoostVariant> variant, const GatesBoostData& info, GateType type) {
    BoostVariant = std::move(variant);
    Type = type;
    if (_icon) _icon->SetSprite(BoostVariant->BoostValue <= 0 ? info.NegativeIcon : info.PositiveIcon);
    if (_description) _description->SetText(Localize(info.Description, BoostVariant->Value()));
}

// Overlap of two intervals along x, with touching edges not counted. A squad at -0.5 with a half
// width of 1.5 reaches from -2 to 1, so it meets a gate that spans 0.5 to 3.
bool BoostGate::IsInTrigger(float centreX, float squadHalf) const {
    if (!_collider) return false;
    const Bounds bounds = _collider->WorldBounds();
    return centreX - squadHalf < bounds.Max.x && centreX + squadHalf > bounds.Min.x;
}

void BoostGate::ShowSpent() {
    constexpr float FoldSeconds = 0.25f;
    if (_sign) Tween::Scale(this, _sign, 0.f, FoldSeconds).Ease(Ease::InBack);
    if (_sheet) Tween::ScaleY(this, _sheet, 0.f, FoldSeconds);
}

// Rejects a gate type listed twice and a boost type with no entry, the two gaps that would
// otherwise surface as errors in the factory.
void GatesDataCollection::Validate() const {
    for (std::size_t i = 0; i < Templates.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Templates[i].Type == Templates[j].Type) throw Error("{} gates are listed twice", Templates[i].Type);
    for (const BoostType type :
         {BoostType::AttackDamage, BoostType::CriticalChance, BoostType::TakeDamage, BoostType::AddUnit})
        if (std::ranges::none_of(BoostData, [type](const auto& data) { return data.BoostType == type; }))
            throw Error("the {} boost has no look", type);
}

void BoostGatesContainer::Setup(std::vector<Ref<BoostGate>> gates) {
    _variants = std::move(gates);
    _isActive = true;
    // The container is created at x 0, so the world pose is kept to leave each gate on its own
    // side of the road.
    for (const auto& gate : _variants)
        if (gate) gate->Owner().SetParent(&Owner(), Keep::WorldPose);
}

void BoostGatesContainer::OnTriggerEnter(Collider& other) {
    // A unit of the squad, not the box far ahead of it in which the squad picks its targets.
    if (!other.Owner().GetInParents<ISquadMember>()) return;
    if (auto* squad = other.Owner().GetInParents<HeroesSquad>()) Enter(*squad);
}

// With a sibling, the sign of x decides alone and 0 counts as the positive side: for a gate at -2
// and units centred on 0.5, the sibling's gate applies. Without one, the squad has to overlap the
// gate; a miss returns before anything is spent, so a later touch can still count.
void BoostGatesContainer::Enter(HeroesSquad& squad) {
    if (!_isActive || _variants.empty() || !_variants.front()) return;
    const float centreX = squad.UnitsContainer()->Position().x;
    BoostGatesContainer* chosen = this;
    if (auto* sibling = _sibling.Get()) {
        const bool ownSide = (_variants.front()->Owner().Position().x >= 0) == (centreX >= 0);
        if (!ownSide) chosen = sibling;
    } else if (!_variants.front()->IsInTrigger(centreX, _distFromCenter)) {
        return;
    }
    // Both sides are spent before any boost is applied, so further units entering either container
    // stop at the first check and the boost is given once.
    Deactivate();
    if (auto* sibling = _sibling.Get()) {
        sibling->Deactivate();
        BoostGatesContainer& passed = chosen == this ? *sibling : *this;
        for (const auto& gate : passed._variants)
            if (gate) gate->ShowSpent();
    }
    if (chosen->_variants.empty() || !chosen->_variants.front()) return;
    BoostGate& gate = *chosen->_variants.front();
    // Read now because raising the used event lets the factory destroy the container that the gate
    // hangs under.
    const GateType type = gate.Type;
    if (gate.BoostVariant) gate.BoostVariant->ApplyToSquad(squad);
    // Only the chosen container reports use, so the passed one is not destroyed here and keeps its
    // bare frame on the road.
    chosen->CallUsed(*chosen);
    if (_gatesEvents) _gatesEvents->Entered.Raise(type);
}

GatesFactory::GatesFactory(const GatesDataCollection& data, FieldInfo* /*field*/, HeroesFactory& heroesFactory,
                           BattleLevelsProgression& levels)
    : _dataCollection(data), _levelsProgression(levels) {
    for (const auto& variant : data.Templates) {
        if (_templatesVariations.Contains(variant.Type)) throw Error("{} gates are listed twice", variant.Type);
        // Points into the data collection, as do the boost looks below, so the collection must
        // outlive the factory and its lists must not change.
        _templatesVariations[variant.Type] = &variant.Template;
    }
    for (const auto& info : data.BoostData) {
        auto& boost = _boostVariants[info.BoostType];
        boost.Info = &info;
        switch (info.BoostType) {
            case BoostType::AttackDamage: boost.Action = std::make_unique<AttackDamageBoostVariant>(); break;
            case BoostType::CriticalChance: boost.Action = std::make_unique<CriticalChanceBoostVariant>(); break;
            case BoostType::TakeDamage: boost.Action = std::make_unique<TakeDamageBoostVariant>(); break;
            case BoostType::AddUnit: boost.Action = std::make_unique<AddUnitBoostVariant>(heroesFactory); break;
        }
    }
}

BoostGatesContainer& GatesFactory::Create(const GateItem& item, Vec3 position) {
    const auto* level = dynamic_cast<const BattleLevelInfo*>(&_levelsProgression.CurrentLevel());
    if (!level) throw Error("the current level is not a battle level");
    const auto* source = _templatesVariations.Find(item.PrefabType);
    if (!source) throw Error("there are no {} gates", item.PrefabType);
    const auto* boost = _boostVariants.Find(item.Type);
    if (!boost) throw Error("the {} boost has no look", item.Type);

    auto& gate = Instantiate(**source, position, NoRotation);
    // The stored boost is a prototype; a copy lets each gate carry its own value.
    auto variant = boost->Action->Copy();
    variant->Setup(item.Value);
    gate.Configure(std::move(variant), *boost->Info, item.PrefabType);

    auto& container = Instantiate(_dataCollection.Container, Vec3(0, position.y, position.z), NoRotation);
    auto& movement = container.Owner().GetOrAdd<ForwardMovement>();
    if (const auto speed = level->TryGetSpeedOverride(LevelItemType::Gate))
        movement.SetSpeed(*speed);
    else
        movement.MultiplySpeed(level->Multipliers.GatesSpeed)
            .SetDirection(level->RunDirection == SquadRunDirection::Forward ? 0 : -1);
    container.Setup({&gate});
    container.Used.Subscribe(this, &GatesFactory::Hide);
    _gates.emplace_back(&container);

    // Only the previous container is compared, so the two gates of a pair must be created one
    // right after the other. Gates at z 40 and 40.05 are linked both ways; at 40 and 41 each
    // stands alone.
    const auto count = _gates.size();
    if (count >= 2 && _gates[count - 1] && _gates[count - 2]) {
        auto& last = *_gates[count - 1];
        auto& before = *_gates[count - 2];
        const auto& a = last.Variants();
        const auto& b = before.Variants();
        if (!a.empty() && !b.empty() && a.front() && b.front() &&
            std::abs(a.front()->Owner().Position().z - b.front()->Owner().Position().z) < PairDistance) {
            last.SetSibling(before);
            before.SetSibling(last);
        }
    }
    return container;
}

void GatesFactory::Hide(BoostGatesContainer& container) {
    container.Used.Unsubscribe(this, &GatesFactory::Hide);
    Destroy(container.Owner());
}

} // namespace greenhold::battle
