#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Clip.h"

namespace greenhold {

// The states of an `Animator` and the ways between them. Content, shared by all who use it.
struct AnimatorController : Asset {
    // "Stun", "not Stun", "MoveSpeed > 0.1" or "MoveSpeed < 0.1".
    struct Condition {
        std::string Parameter;
        bool Above = true;
        float Threshold = 0.5f;

        void Read(const Value& value, Reader& reader);
        Value Write(Writer& writer) const;
    };

    struct Transition {
        std::string To;
        // All must hold. Taking the transition uses up the triggers among them.
        std::vector<Condition> When;
        // The normalised time that the state must have reached.
        std::optional<float> After;
        // Seconds.
        float Fade = 0.12f;

        DESCRIBE(Transition, (), To, When, After, Fade);
    };

    // One clip; or a blend of the two motions on either side of a float's value; or nothing, which lets the layers
    // below show through.
    struct Motion {
        greenhold::Clip* Clip = nullptr;
        std::string Blend;
        std::vector<Motion> Motions;
        // The float's value at which this motion is alone in its blend; by default its place in the list.
        std::optional<float> At;

        DESCRIBE(Motion, (), Clip, Blend, Motions, At);
    };

    struct State : Motion {
        float Speed = 1;
        // The float that holds the normalised time to start from, which keeps a crowd out of step.
        std::string Offset;
        std::vector<Transition> Next;

        DESCRIBE(State, (Motion), Speed, Offset, Next);
    };

    // It starts in its first state, and covers the layers before it wherever its clips have tracks.
    struct Layer {
        OrderedMap<std::string, State> States;
        // Transitions from every state, tried before the state's own.
        std::vector<Transition> Any;

        DESCRIBE(Layer, (), States, Any);
    };

    // Parameters are numbered through the triggers, the bools and the floats; -1 for an unknown name.
    int IndexOf(std::string_view parameter) const;
    int ParameterCount() const { return static_cast<int>(Triggers.size() + Bools.size() + Floats.size()); }
    bool IsTrigger(int index) const { return index >= 0 && index < std::ssize(Triggers); }

    void Validate() const;

    std::vector<std::string> Triggers, Bools, Floats;
    std::vector<Layer> Layers;

    DESCRIBE(AnimatorController, (Asset), Triggers, Bools, Floats, Layers);
};

} // namespace greenhold
