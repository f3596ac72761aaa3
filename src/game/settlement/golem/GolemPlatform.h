#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace greenhold {
class ParticleSystem;
class Renderer;
} // namespace greenhold

namespace greenhold::settlement {

class GolemBlueprint;

// Sits on the switched-on golem's model: each part of a later location swaps one of its meshes.
class Golem : public Component {
public:
    void Validate() const;
    // Does nothing for a part that the model lacks.
    void ReplacePart(int index);
    int PartsCount() const { return static_cast<int>(_source.size()); }

private:
    std::vector<Ref<Renderer>> _source;
    // The next level's meshes, by part.
    std::vector<Model*> _replaceParts;

    DESCRIBE(Golem, (Component), _source, _replaceParts);
};

// The platform in the settlement where the golem is put together: its loose parts lie about it, and each jumps onto
// its place when it is installed. Child i of either container is part i, counted over all locations.
class GolemPlatform : public Component {
public:
    void Validate() const;

    // Finishes at once for a part that the platform has no place for.
    Task<> SetPart(int index, bool isImmediately);
    // The loose parts grow in one after another.
    void PlayAppearAnimation();
    // The loose parts go, and the frame stays.
    void TurnOffParts();
    // A part of an earlier location goes: this location's part takes its place.
    void HidePart(int index);
    const TemplateOf<GolemBlueprint>& BlueprintPrefab() const { return _blueprintPrefab; }

private:
    float _flyingTime = 1;
    float _jumpPower = 5;
    float _screwingTime = 2;
    float _screwingDelay = 0.5f;
    Ref<Object> _partsContainer;
    Ref<Object> _constructedPartsContainer;
    Ref<ParticleSystem> _vfx;
    TemplateOf<GolemBlueprint> _blueprintPrefab;

    DESCRIBE(GolemPlatform, (Component), _flyingTime, _jumpPower, _screwingTime, _screwingDelay, _partsContainer,
             _constructedPartsContainer, _vfx, _blueprintPrefab);
};

} // namespace greenhold::settlement
