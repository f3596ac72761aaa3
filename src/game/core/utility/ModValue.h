#pragma once

#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"

namespace greenhold {

// One effect on a `ModValue`, such as a discount or a boost. It belongs to the feature that made it, and may be in
// several values at once.
class ValueModificator : public Scope {
public:
    ValueModificator(Scope* owner, int order, std::function<float(float)> process);

    float Invoke(float value) const { return _process(value); }
    // Makes every value that holds it recalculate.
    void MarkDirty() const { Dirty.Raise(); }

    // Lower runs first. A change counts from the next time it is added.
    int Order;
    Event<> Dirty;

private:
    std::function<float(float)> _process;
};

// A number that features change by adding modifiers rather than by writing it: each modifier sees the output of those
// before it. One that is destroyed without being removed drops out at the next recalculation.
class ModValue : public Scope {
public:
    explicit ModValue(float baseValue = 0) : _baseValue(baseValue), _resultValue(baseValue) {}

    float BaseValue() const { return _baseValue; }
    void SetBaseValue(float value);
    float ResultValue() const { return _resultValue; }

    // It runs after those of equal order; added twice, it applies twice.
    void AddModificator(ValueModificator& modificator);
    bool TryRemoveModificator(ValueModificator& modificator);

    // The new result and the previous one, also when they are equal.
    Event<float, float> Recalculated;

private:
    void Recalculate();
    void DropDestroyedModificators();

    float _baseValue;
    float _resultValue;
    std::vector<Ref<ValueModificator>> _modificators;
};

} // namespace greenhold
