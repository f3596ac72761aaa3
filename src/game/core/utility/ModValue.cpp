/*
 * Derives a value by passing a base value through modificators in ascending order. A new base, an
 * added or removed modificator or a Dirty event reruns the whole chain.
 */
#include "game/core/utility/ModValue.h"

#include <algorithm>

namespace greenhold {

ValueModificator::ValueModificator(Scope* owner, int order, std::function<float(float)> process)
    : Scope(owner), Order(order), _process(std::move(process)) {}

void ModValue::SetBaseValue(float value) {
    _baseValue = value;
    Recalculate();
}

void ModValue::AddModificator(ValueModificator& modificator) {
    DropDestroyedModificators();
    modificator.Dirty.Subscribe(this, &ModValue::Recalculate);
    // Inserting before the first higher order lets equal orders run in the sequence in which they
    // were added.
    const auto later = std::ranges::find_if(_modificators, [&](auto& each) { return each->Order > modificator.Order; });
    _modificators.emplace(later, &modificator);
    Recalculate();
}

bool ModValue::TryRemoveModificator(ValueModificator& modificator) {
    const auto found = std::ranges::find(_modificators, &modificator, &Ref<ValueModificator>::Get);
    if (found == _modificators.end()) return false;
    modificator.Dirty.Unsubscribe(this, &ModValue::Recalculate);
    _modificators.erase(found);
    Recalculate();
    return true;
}

void ModValue::Recalculate() {
    // Must precede the loop, which calls through every reference left.
    DropDestroyedModificators();
    float value = _baseValue;
    for (const auto& modificator : _modificators) value = modificator->Invoke(value);
    // The exchange stores the new result before any handler runs and passes the previous one
    // along. The event is raised even when both are equal.
    Recalculated.Raise(value, std::exchange(_resultValue, value));
}

void ModValue::DropDestroyedModificators() {
    std::erase_if(_modificators, [](const auto& each) { return !each; });
}

} // namespace greenhold
