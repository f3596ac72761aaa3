/*
 * Makes the gates for one place from two separate draws: a pattern settles how many gates stand
 * there and how each looks, and a boost type settles what each one changes and by how much. Create
 * then joins the two by taking the value's sign from the look. The boost list must not be empty,
 * or the draw throws.
 */
#include "game/battle/levels/generation/BattleGatesGenerator.h"

#include "engine/base/Random.h"

namespace greenhold::battle {

BattleGatesGenerator::BattleGatesGenerator(std::vector<GeneratorGateBoostTypeInfo> availableBoosts)
    : _availableBoosts(std::move(availableBoosts)) {}

std::vector<GateItem> BattleGatesGenerator::Create(Vec3 position) {
    using enum GateType;
    _patterns = {{Positive}, {Negative}, {Trap}, {Positive, Positive}, {Positive, Negative}, {Positive, Trap}};
    std::vector<GateType> pattern = Random::Pick(_patterns);
    std::vector<GateItem> gates(pattern.size());
    // Looks are drawn without putting them back, so {Positive, Trap} gives one of each, in either
    // slot. Slots fill from the last one down, and the last one's gate takes the given position.
    for (int slot = static_cast<int>(gates.size()) - 1; slot >= 0; --slot) {
        GateItem& gate = gates[slot];
        const int picked = Random::Range(0, static_cast<int>(pattern.size()));
        gate.PrefabType = pattern[picked];
        pattern.erase(pattern.begin() + picked);

        const GeneratorGateBoostTypeInfo& boost = GetRandomBoost();
        gate.Type = boost.Type;
        gate.Value = boost.Values.RandomInclusive();
        // These two boosts go in steps of 5: a drawn 7 becomes 5 and 8 becomes 10. The sign comes
        // afterwards, so a Negative gate would then hold -10.
        if (gate.Type == BoostType::AttackDamage || gate.Type == BoostType::CriticalChance)
            gate.Value = RoundToInt(static_cast<float>(gate.Value) / 5) * 5;
        // A gate's look says what it does: wounds that help are fewer wounds.
        if (gate.Type == BoostType::TakeDamage ? gate.PrefabType == Positive : gate.PrefabType == Negative)
            gate.Value = -gate.Value;

        const bool isFirstMade = slot == static_cast<int>(gates.size()) - 1;
        gate.Position = isFirstMade ? position : Vec3(-position.x, position.y, position.z);
    }
    return gates;
}

GateType BattleGatesGenerator::GetRandomType() const {
    return Random::Range(0, 2) == 0 ? GateType::Positive : GateType::Negative;
}

const GeneratorGateBoostTypeInfo& BattleGatesGenerator::GetRandomBoost() const {
    if (_availableBoosts.empty()) throw Error("There are no gate boosts to draw from");
    return Random::Pick(_availableBoosts);
}

} // namespace greenhold::battle
