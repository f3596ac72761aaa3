/*
 * Reads, writes and checks the content that an animator plays. Conditions are parsed from short
 * texts, parameters get their numbers from their place in three lists, and validation rejects
 * unknown names and malformed blends, on which the animator relies when it picks states and
 * weights.
 */
#include "engine/animation/AnimatorController.h"

#include <sstream>

namespace greenhold {
namespace {

void CheckParameter(const AnimatorController& controller, const std::string& name) {
    if (controller.IndexOf(name) < 0) throw Error("there is no parameter '{}'", name);
}

void CheckMotion(const AnimatorController& controller, const AnimatorController::Motion& motion) {
    // This lets through a clip alone, a blend with its motions, or nothing at all, which is a
    // state that shows the layers below.
    if (motion.Blend.empty() != motion.Motions.empty() || (motion.Clip && !motion.Blend.empty()))
        throw Error("a motion is either a 'clip', or a 'blend' of 'motions'");
    if (!motion.Blend.empty()) CheckParameter(controller, motion.Blend);
    float last = -Infinity, place = 0;
    for (const auto& inner : motion.Motions) {
        // The place goes up even where a motion states its own, so it stays the index in the list,
        // as the animator counts it: unset, 0.5, unset gives 0, 0.5 and 2.
        const float at = inner.At.value_or(place++);
        if (at <= last) throw Error("the motions of the blend '{}' must rise", motion.Blend);
        if (!inner.Clip && inner.Blend.empty()) throw Error("a motion of the blend '{}' is empty", motion.Blend);
        last = at;
        CheckMotion(controller, inner);
    }
}

} // namespace

REGISTER(AnimatorController);
REGISTER_FOLDER(AnimatorController, "animations/controllers");

void AnimatorController::Condition::Read(const Value& value, Reader&) {
    std::istringstream words(value.AsText());
    std::string second;
    // A name alone leaves the second word empty and keeps the defaults, above 0.5; 'not' turns
    // that into below 0.5.
    words >> Parameter >> second;
    if (Parameter == "not") {
        Parameter = second;
        Above = false;
    } else if (!second.empty()) {
        Above = second == ">";
        if ((!Above && second != "<") || !(words >> Threshold)) value.Fail("expected a condition like 'Speed > 0.1'");
    }
    if (words >> second) value.Fail("'{}' is too much for one condition", second);
}

Value AnimatorController::Condition::Write(Writer&) const {
    // 'Stun' is written as 'Stun > 0.5', which reads back as the same condition.
    return fmt::format("{} {} {}", Parameter, Above ? '>' : '<', Threshold);
}

int AnimatorController::IndexOf(std::string_view parameter) const {
    int index = 0;
    // This order must match IsTrigger, which takes the lowest numbers for triggers. With two
    // triggers and one bool, the first float is number 3.
    for (const auto* names : {&Triggers, &Bools, &Floats}) {
        for (const std::string& name : *names) {
            if (name == parameter) return index;
            ++index;
        }
    }
    return -1;
}

void AnimatorController::Validate() const {
    for (const Layer& layer : Layers) {
        const auto check = [&](const std::vector<Transition>& transitions) {
            for (const Transition& transition : transitions) {
                if (!layer.States.Contains(transition.To)) throw Error("the layer has no state '{}'", transition.To);
                // An empty list of conditions counts as holding, so without this check such a
                // transition would be taken at any parameter change.
                if (transition.When.empty() && !transition.After)
                    throw Error("the transition to '{}' needs 'when' or 'after'", transition.To);
                // The animator reads an unknown parameter as 0, so a misspelt 'not' condition
                // would quietly hold for good.
                for (const Condition& condition : transition.When) CheckParameter(*this, condition.Parameter);
            }
        };
        // The animator enters the first state of every layer without asking whether there is one.
        if (layer.States.empty()) throw Error("a layer needs a state");
        check(layer.Any);
        for (const auto& [name, state] : layer.States) {
            CheckMotion(*this, state);
            if (!state.Offset.empty()) CheckParameter(*this, state.Offset);
            check(state.Next);
        }
    }
}

} // namespace greenhold
