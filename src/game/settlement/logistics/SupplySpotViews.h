#pragma once

#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/presentation/feedback/FeedbackType.h"
#include "game/settlement/green/Biomes.h"

namespace greenhold {
class Feedbacks;
class Renderer;
class VFXFactory;
} // namespace greenhold

namespace greenhold::settlement {

class SupplySpot;

// A rock or a heap of iron, which loses its parts as it is mined.
class CommonSupplySpotView : public Component {
public:
    void Inject(VFXFactory& vfxFactory, Feedbacks& feedbacks);

    void Hit(Vec3 hitPosition);

private:
    void OnCreate() override;

    Ref<SupplySpot> _spot;
    std::vector<Ref<Object>> _parts;
    FeedbackType _feedbackType = FeedbackType::HitRocks;
    VFXFactory* _vfxFactory = nullptr;
    Feedbacks* _feedbacks = nullptr;

    DESCRIBE(CommonSupplySpotView, (Component), _spot, _parts, _feedbackType);
};

// A tree that wobbles under the axe, loses its crown, falls, and is chopped up where it lies.
class TreeSupplySpotView : public Component {
public:
    void Inject(VFXFactory& vfxFactory, Feedbacks& feedbacks);

    void Hit(Vec3 from, Vec3 hitPosition);
    bool IsFallen() const;
    bool IsFallingProcess() const { return _fallingSequence.IsPlaying(); }
    bool IsStand(float progress) const { return StandThreshold() < progress; }
    bool HasLeaves() const;
    void SetNew() { UpdateState(true, 1); }
    void SetFallen() { UpdateState(true, StandThreshold() - 0.05f); }

    void CheckContent() const override;

private:
    void OnCreate() override;
    void OnStart() override { _hasStarted = true; }
    // The share of the parts below the top of the trunk.
    float StandThreshold() const;
    void UpdateState(bool immediately, float progress);
    void UpdateWood();
    void Fall();
    void Wobble(Vec3 from);

    Ref<SupplySpot> _spot;
    // The trunk from the foot up, then the crown.
    std::vector<Ref<Object>> _parts;
    std::vector<Ref<Renderer>> _woodRenderers;
    Ref<Object> _view;
    Vec3 _layingPosition{0};
    Quat _layingRotation = NoRotation;
    float _fallingDuration = 1.5f;
    Easing _fallingCurve = Ease::InQuad;
    Ref<Object> _standingInteractable;
    Ref<Object> _layingInteractable;
    Ref<TreesBiomeReactor> _biomeReactor;

    Tween _fallingSequence;
    bool _hasStarted = false;
    float _prevProgress = 1;
    Tween _wobble;
    VFXFactory* _vfxFactory = nullptr;
    Feedbacks* _feedbacks = nullptr;

    DESCRIBE(TreeSupplySpotView, (Component), _spot, _parts, _woodRenderers, _view, _layingPosition, _layingRotation,
             _fallingDuration, _fallingCurve, _standingInteractable, _layingInteractable, _biomeReactor);
};

// A place where water is drawn. It says how the worker should act there.
class WaterSupplySpotView : public Component {
public:
    virtual void StartInteraction() {}
    // Where the taken unit appears.
    virtual Vec3 TakeItem();
    virtual void StopInteraction() {}

    bool NeedJerrycanInHands = true;
    // The worker's clips; one that is left out is skipped.
    ClipTransition StartAnimation;
    ClipTransition LoopAnimation;
    ClipTransition EndAnimation;
    bool TouchVfx = false;

private:
    Ref<Object> _takePosition;

    DESCRIBE(WaterSupplySpotView, (Component), NeedJerrycanInHands, StartAnimation, LoopAnimation, EndAnimation,
             TouchVfx, _takePosition);
};

// A pump with a jerrycan under its spout.
class JerrycanSupplySpotView : public WaterSupplySpotView {
public:
    void StartInteraction() override;
    Vec3 TakeItem() override;
    void StopInteraction() override;

private:
    Ref<ClipPlayer> _player;
    ClipTransition _tapClip;
    Ref<Object> _jerrycan;

    DESCRIBE(JerrycanSupplySpotView, (WaterSupplySpotView), _player, _tapClip, _jerrycan);
};

} // namespace greenhold::settlement
