/*
 * Animates battle enemies behind one interface in two ways: by setting parameters on an animation
 * controller, or by playing clips directly. Either way Initialize draws this enemy's variants and
 * subscribes to the "Hit", "LeftStep" and "RightStep" events, so it has to come before the
 * triggers. Attack stores a callback and starts the blow; the "Hit" event later reaches
 * DealDamage, which runs that callback and then the added ones. Initialize clears the added ones,
 * so they must be registered after it. A further component scales clip speeds on the variants
 * already drawn.
 */
#include "game/battle/enemies/EnemyAnimators.h"

#include <set>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Object.h"

namespace greenhold::battle {

REGISTER(BattleEnemyAnimator);
REGISTER(ClipPlayerEnemyAnimator);
REGISTER(BattleEnemyAnimationClipsCollection);
REGISTER(AnimationsOverride);

namespace {

int Draw(int count) {
    return count > 0 ? Random::Range(0, count) : 0;
}

// The copy is taken after `first` has run: a callback that `first` adds still runs on this hit,
// while one added from within the loop waits for the next.
void RunAll(const std::function<void()>& first, const std::vector<std::function<void()>>& others) {
    if (first) first();
    // A copy: a callback may add another.
    for (const auto& each : std::vector(others))
        if (each) each();
}

} // namespace

EnemyAnimationClips EnemyAnimationClips::DrawFrom(const EnemyAnimationClips& counts) {
    return {Draw(counts.Idle), Draw(counts.Running), Draw(counts.Attack), Draw(counts.Death)};
}

float BattleEnemyAnimator::CurrentAnimationLength() const {
    return _animator ? _animator->StateLength() : 0;
}

void BattleEnemyAnimator::Initialize() {
    _animator = Owner().GetInChildren<Animator>(Inactive::Include);
    _selectedClips = EnemyAnimationClips::DrawFrom(_clipsCount);
    _attackAdditionalCallbacks.clear();
    // Without an animator the triggers do nothing and the length reads 0, but Attack still stores
    // its callback and DealDamage still runs it.
    if (!_animator) return;
    _animator->On("Hit").Subscribe(this, [this] { DealDamage(); });
    _animator->On("LeftStep").Subscribe(this, [this] { LeftStep(); });
    _animator->On("RightStep").Subscribe(this, [this] { RightStep(); });
}

// Idle, running, attack and death share this one parameter, so it holds whichever index was
// written last. With an Idle count of 3 the draw gives 0, 1 or 2, and a 2 is sent as 2.0.
void BattleEnemyAnimator::SetIndex(int index) {
    if (_animator) _animator->SetFloat(AnimatorHash::ClipIndex, static_cast<float>(index));
}

void BattleEnemyAnimator::TriggerEmerge() {
    if (!_animator) return;
    // Emerging has no variant of its own, so the index follows the IsRunning flag as it stands
    // now.
    SetIndex(_animator->GetBool(AnimatorHash::IsRunning) ? _selectedClips.Running : _selectedClips.Idle);
    _animator->SetTrigger(AnimatorHash::Emerge);
}

void BattleEnemyAnimator::TriggerIdle() {
    if (!_animator) return;
    _animator->SetFloat(AnimatorHash::AnimationOffset, Random::Value());
    SetIndex(_selectedClips.Idle);
    _animator->SetTrigger(AnimatorHash::Idle);
}

void BattleEnemyAnimator::ActivateMovement() {
    // A repeated call while running changes nothing, so the run in progress keeps its offset.
    if (!_animator || _animator->GetBool(AnimatorHash::IsRunning)) return;
    _animator->SetFloat(AnimatorHash::AnimationOffset, Random::Value());
    SetIndex(_selectedClips.Running);
    _animator->SetBool(AnimatorHash::IsRunning, true);
}

void BattleEnemyAnimator::DeactivateMovement() {
    if (!_animator) return;
    _animator->SetFloat(AnimatorHash::AnimationOffset, Random::Value());
    SetIndex(_selectedClips.Idle);
    _animator->SetBool(AnimatorHash::IsRunning, false);
}

void BattleEnemyAnimator::TriggerTakeDamage() {
    if (_animator) _animator->SetTrigger(AnimatorHash::TakeDamage);
}

void BattleEnemyAnimator::Attack(std::function<void()> callback) {
    _attackCallback = std::move(callback);
    if (!_animator) return;
    SetIndex(_selectedClips.Attack);
    _animator->SetTrigger(AnimatorHash::Attack);
}

void BattleEnemyAnimator::TriggerDie() {
    if (!_animator) return;
    SetIndex(_selectedClips.Death);
    _animator->SetTrigger(AnimatorHash::Die);
}

void BattleEnemyAnimator::DealDamage() {
    RunAll(_attackCallback, _attackAdditionalCallbacks);
}

void BattleEnemyAnimator::TriggerAngry() {
    if (_animator) _animator->SetTrigger(AnimatorHash::Angry);
}

void BattleEnemyAnimator::TriggerAngrySingle() {
    if (_animator) _animator->SetTrigger(AnimatorHash::AngrySingle);
}

void BattleEnemyAnimator::TriggerRush() {
    if (_animator) _animator->SetTrigger(AnimatorHash::Rush);
}

void BattleEnemyAnimator::StopAngry() {
    if (_animator) _animator->SetTrigger(AnimatorHash::StopAngry);
}

void BattleEnemyAnimator::AddStepsCallbacks(std::function<void()> left, std::function<void()> right) {
    _leftStepCallback = std::move(left);
    _rightStepCallback = std::move(right);
}

void BattleEnemyAnimator::LeftStep() const {
    if (_leftStepCallback) _leftStepCallback();
}

void BattleEnemyAnimator::RightStep() const {
    if (_rightStepCallback) _rightStepCallback();
}

void BattleEnemyAnimator::Play(std::string_view state) {
    if (_animator) _animator->Play(state);
}

// Initialize relies on both checks: it stores one pick per name, so a second entry would replace
// the first, and it picks from each list without asking whether it is empty.
void BattleEnemyAnimationClipsCollection::Validate() const {
    std::set<BattleEnemyAnimationClipName> seen;
    for (const auto& info : Clips) {
        if (!seen.insert(info.Name).second) throw Error("{} is named twice", EnumName(info.Name));
        if (info.Clips.empty()) throw Error("{} has no clips", EnumName(info.Name));
    }
}

void ClipPlayerEnemyAnimator::OnCreate() {
    _clipPlayer = Owner().Get<ClipPlayer>();
    if (!_clipPlayer) throw Error("'{}' needs a ClipPlayer beside its enemy animator", Owner().Path());
}

void ClipPlayerEnemyAnimator::Initialize() {
    // When Initialize comes before OnCreate has run, the player is looked up here, with the same
    // error if there is none.
    if (!_clipPlayer) OnCreate();
    _attackAdditionalCallbacks.clear();
    // Starting afresh also drops any speed that ScaleSpeed had changed on the old picks.
    _clips = {};
    if (_clipsCollection)
        for (const auto& info : _clipsCollection->Clips) _clips[info.Name] = Random::Pick(info.Clips);
    // Overrides come second, so their pick replaces the collection's for the same name; the two
    // lists are not pooled. An empty override leaves the collection's pick in place.
    for (const auto& info : _overrideClips)
        if (!info.Clips.empty()) _clips[info.Name] = Random::Pick(info.Clips);
    _clipPlayer->On("Hit").Subscribe(this, [this] { DealDamage(); });
    _clipPlayer->On("LeftStep").Subscribe(this, [this] {
        if (_leftStepCallback) _leftStepCallback();
    });
    _clipPlayer->On("RightStep").Subscribe(this, [this] {
        if (_rightStepCallback) _rightStepCallback();
    });
}

float ClipPlayerEnemyAnimator::CurrentAnimationLength() const {
    return _currentState ? _currentState->Duration() : 0;
}

const ClipTransition* ClipPlayerEnemyAnimator::Chosen(BattleEnemyAnimationClipName name) const {
    return _clips.Find(name);
}

// Clips are matched by address, so `clip` must be the very object that the transitions point to. A
// clip picked under two names is scaled in both. Factors accumulate: a speed of 1.5 scaled by 2
// becomes 3, and a second call makes it 6. The emerging clip is not in `_clips` and keeps its
// speed.
bool ClipPlayerEnemyAnimator::ScaleSpeed(const Clip& clip, float factor) {
    bool scaled = false;
    for (auto& [name, transition] : _clips)
        if (transition.Clip == &clip) transition.Speed *= factor, scaled = true;
    return scaled;
}

void ClipPlayerEnemyAnimator::Play(BattleEnemyAnimationClipName name) {
    const ClipTransition* transition = Chosen(name);
    if (!transition) throw Error("'{}' has no {} clip", Owner().Path(), EnumName(name));
    _currentState = &_clipPlayer->Play(*transition);
}

void ClipPlayerEnemyAnimator::TriggerEmerge() {
    // With no emerging clip `_currentState` stays as it was, so CurrentAnimationLength goes on
    // reporting the earlier clip, or 0 if none has played.
    if (_emerge) _currentState = &_clipPlayer->Play(_emerge);
}

void ClipPlayerEnemyAnimator::Attack(std::function<void()> callback) {
    // Stored before the clip starts, so its "Hit" event finds the new callback.
    _attackCallback = std::move(callback);
    Play(BattleEnemyAnimationClipName::Attack);
}

void ClipPlayerEnemyAnimator::DealDamage() {
    RunAll(_attackCallback, _attackAdditionalCallbacks);
}

void ClipPlayerEnemyAnimator::AddStepsCallbacks(std::function<void()> left, std::function<void()> right) {
    _leftStepCallback = std::move(left);
    _rightStepCallback = std::move(right);
}

void AnimationsOverride::OnStart() {
    // Each enemy scales its own copies, so that the factor applies once however many enemies start.
    auto* animator = Owner().GetInChildren<ClipPlayerEnemyAnimator>(Inactive::Include);
    if (!animator) return;
    // Only picks made by an earlier Initialize can be scaled. A path whose clip this enemy did not
    // draw is passed over without a log line.
    for (const auto& [path, factor] : _clipSpeed) {
        const auto& clip = Content::Load<Clip>(path);
        if (animator->ScaleSpeed(clip, factor)) Log::Info("Speed for clip '{}' updated to {}.", path, factor);
    }
}

} // namespace greenhold::battle
