/*
 * Turns fired triggers into blend shape weights on one cloud mesh. `Initialize` sets the weights
 * for the furthest open stage at once and subscribes the stages not yet open. A trigger that fires
 * later comes in through `HideWithAnimation`, which moves `CurrentIndex` forward and leaves the
 * tweens to `HideForcedWithAnimation`. `Inject` must come before `Initialize`, as `_triggers` is
 * used without a check.
 */
#include "game/story/CloudsDissolver.h"

#include <algorithm>

#include "engine/render/Model.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace greenhold {

REGISTER(CloudsDissolver);
REGISTER(CloudsInstaller);

bool CloudsDissolver::IsHappened(const HideCloudInfo& stage) const {
    if (!stage.Trigger || _triggers->IsHappened(*stage.Trigger)) return true;
    return std::ranges::any_of(stage.AdditionalOrTriggers,
                               [this](GameObserver* each) { return each && _triggers->IsHappened(*each); });
}

void CloudsDissolver::Initialize() {
    _renderer = Owner().GetInChildren<Renderer>(Inactive::Include);
    CurrentIndex = -1;
    for (int index = 0; index < std::ssize(_clouds); ++index) {
        if (IsHappened(_clouds[index])) {
            // A gap does not stop the search: with stages 0 and 2 fired this ends at 2, and stage
            // 1 still gets a listener, whose call `HideWithAnimation` then ignores.
            CurrentIndex = index;
            if (_clouds[index].AdditionalItem) _clouds[index].AdditionalItem->SetActive(false);
        } else {
            Subscribe(index);
        }
    }
    // With 4 stages and stage 1 the furthest, blend shape 0 goes to `Min` and 1 to `Max`. With
    // stage 3, the last, blend shape 2 is set to `Min` and then to `Max`, which stands.
    if (const int k = CurrentIndex; k >= 0) {
        const bool last = k == std::ssize(_clouds) - 1;
        if (k > 0) Set(k - 1, _blendShapeValues.Min);
        // The last stage has no blend shape of its own: it takes the one before it all the way.
        if (last && k > 0)
            Set(k - 1, _blendShapeValues.Max);
        else
            Set(k, _blendShapeValues.Max);
    }
    IsInitialized = true;
}

void CloudsDissolver::Subscribe(int index) {
    const HideCloudInfo& stage = _clouds[index];
    const int order = stage.IsOverrideOrder ? stage.OverrideOrder : 0;
    // The triggers of a stage share this callback, so when a second one fires, `CurrentIndex` is
    // already there and nothing plays again.
    const auto open = [this, index] { return HideWithAnimation(index); };
    if (stage.Trigger) _triggers->AddListener(*stage.Trigger, this, open, order);
    for (GameObserver* trigger : stage.AdditionalOrTriggers)
        if (trigger) _triggers->AddListener(*trigger, this, open, order);
}

Task<> CloudsDissolver::HideWithAnimation(int index) {
    if (CurrentIndex < index) {
        CurrentIndex = index;
        HideForcedWithAnimation(index);
    }
    co_return;
}

// Leaves `CurrentIndex` alone, so a trigger for the same stage can still play it later. An index
// out of range does nothing.
void CloudsDissolver::HideForcedWithAnimation(int index) {
    if (index < 0 || index >= std::ssize(_clouds)) return;
    if (index < std::ssize(_clouds) - 1) {
        if (index > 0) Animate(index - 1, _blendShapeValues.Min);
        Animate(index, _blendShapeValues.Max);
    } else if (index > 0) {
        Animate(index - 1, _blendShapeValues.Max);
    }
    if (_clouds[index].AdditionalItem) _clouds[index].AdditionalItem->SetActive(false);
}

void CloudsDissolver::ToggleClouds() {
    if (_renderer) _renderer->Owner().SetActive(!_renderer->Owner().IsActive());
}

float CloudsDissolver::IndexToTargetValue(int index) const {
    if (_clouds.empty()) return 0;
    return std::clamp(static_cast<float>(index + 1) / static_cast<float>(_clouds.size()), 0.f, 1.f) * 100;
}

void CloudsDissolver::Set(int blendShape, float weight) {
    if (_renderer) _renderer->SetMorphWeight(blendShape, weight);
}

void CloudsDissolver::Animate(int blendShape, float weight) {
    if (!_renderer) return;
    const Ref<Renderer> renderer = _renderer;
    // The start value is read from the mesh, so a change begun midway through another goes on from
    // the present weight.
    Tween::To<float>(
        this, [renderer, blendShape] { return renderer->GetMorphWeight(blendShape); },
        [renderer, blendShape](float value) { renderer->SetMorphWeight(blendShape, value); }, weight, AnimationSeconds)
        .Target(_renderer.Get())
        .Ease(Ease::Linear);
}

void CloudsDissolver::CheckContent() const {
    const auto* renderer = Owner().GetInChildren<Renderer>(Inactive::Include);
    if (!renderer || !renderer->Model) throw Error("the clouds need a model with a blend shape for each stage");
    // The last stage borrows a blend shape, so 4 stages pass with 3.
    if (renderer->Model->MorphCount() < std::ssize(_clouds) - 1)
        throw Error("{} stages need {} blend shapes, and the clouds have {}", _clouds.size(), _clouds.size() - 1,
                    renderer->Model->MorphCount());
}

void CloudsInstaller::Install(Container& container) {
    if (auto* clouds = Owner().Get<CloudsDissolver>())
        container.BindInstance(*clouds);
    else
        container.Bind<DummyCloudsDissolver>();
}

void CloudsDissolver::HideAll() {
    Owner().SetActive(false);
}

} // namespace greenhold
