/*
 * Runs every tween from one runner, which steps them once a frame. A `TweenState` turns its time
 * into a pass and an eased progress and hands that to its `Motion`. A sequence is itself a motion:
 * its parts leave the runner, and it seeks each of them to its own time. `Tween` is a handle that
 * does not keep its state alive, and its methods change the state through `With`, which does
 * nothing once the tween is over. Killing, finishing, and losing the scope or target all lead to
 * `End`, which wakes those who wait.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace greenhold {

// One tween's clock. Owned by the runner, or by the sequence that it is a part of.
// Any callback may kill or complete the tween, so it is asked `IsLive` again after each.
class TweenState {
public:
    using Callbacks = std::vector<std::function<void()>>;

    TweenState(Scope& scope, std::unique_ptr<Motion> motion, float seconds)
        : Owner(&scope), Change(std::move(motion)), Seconds(seconds > 0 ? seconds : 0), _work(scope.WorkStamp()) {}

    // Over when it has ended, or when the stamp of its scope or of its target is no longer
    // current. Nothing calls `End` at the moment a stamp lapses; the runner notices it on its next
    // step.
    bool IsLive() const { return !_ended && _work.IsCurrent() && (!Target || Target->IsCurrent()); }
    // False for a part, which only its sequence may drive.
    bool IsRunning() const { return !IsPart && IsLive(); }
    // Turns false again when the tween is sought back from its end, which lets a sequence play the
    // part anew.
    bool HasReachedEnd() const { return _atEnd; }
    double Played() const { return _time; }
    float Duration() const { return Passes == Tween::Forever ? Infinity : Delay + Seconds * Passes; }

    void Step();
    // `time` counts from the start of the delay, and may go back.
    void Seek(double time);
    void Complete();
    void End();

    const Scope* Owner;
    std::optional<Stamp> Target;
    std::unique_ptr<Motion> Change;
    Easing Shape;
    float Seconds;
    float Delay = 0;
    int Passes = 1;
    Loop Looping = Loop::Restart;
    bool Unscaled = false;
    bool SpeedBased = false;
    bool Paused = false;
    bool IsPart = false;
    Callbacks Started, Updated, Looped, Completed;
    Event<> Ended;

private:
    void Start();
    void GoToPass(int pass);
    void Show(float progress);
    void Fire(const Callbacks& callbacks) const;
    void Finish();

    Stamp _work;
    double _time = 0;
    int _pass = 0;
    bool _started = false;
    bool _atEnd = false;
    bool _ended = false;
};

namespace {

// Sums of frame lengths fall a hair short of round figures, which must not cost a whole frame.
constexpr double TimeTolerance = 1e-5;

class NoMotion : public Motion {
    void Show(float) override {}
};

class SequenceMotion : public Motion {
public:
    explicit SequenceMotion(Scope& scope) : Owner(scope) {}

    static SequenceMotion& Of(TweenState& tween) {
        auto* sequence = dynamic_cast<SequenceMotion*>(tween.Change.get());
        if (!sequence) throw Error("Only a sequence has parts");
        return *sequence;
    }

    void Insert(float at, std::shared_ptr<TweenState> tween) {
        // A tween that is over, or already a part of a sequence, is ignored.
        if (!tween || !tween->IsRunning()) return;
        if (_shown) throw Error("A sequence cannot grow once it has started");
        // The end of a part must be known here, but a speed becomes a length only when the tween
        // starts.
        if (tween->Passes == Tween::Forever || tween->SpeedBased) throw Error("A part of a sequence needs a length");
        tween->IsPart = true;
        const float end = at + tween->Duration();
        Extend(end);
        // Kept in order of `At`. Parts with equal times stay in the order in which they were
        // inserted.
        _parts.insert(std::ranges::upper_bound(_parts, at, {}, &Part::At), {at, end, std::move(tween)});
    }

    // The clock's `Seconds` is the length of the sequence, which only grows.
    void Extend(float end) { Clock->Seconds = std::max(Clock->Seconds, end); }

    void Show(float progress) override { Seek(Clamp01(progress) * Clock->Seconds); }
    // Parts begin at 0 or later, so -1 is before all of them, and each that was reached goes back
    // to before its start.
    void Rewind() override { Seek(-1); }

    Scope& Owner;
    TweenState* Clock = nullptr;
    float LastAppendedAt = 0;

private:
    struct Part {
        float At;
        float End;
        std::shared_ptr<TweenState> Tween;
    };

    // Going forward, a part is due from its start until it has reached its end; going back, it is
    // due if it overlaps the way. From 1.9 to 2.5, a part at 2..3 is sought to 0.5.
    void Seek(float time) {
        const float before = _shown.value_or(-1);
        _shown = time;
        // Going back, the earliest part must have the last word on a value that several share.
        for (std::size_t i = 0; i < _parts.size() && Clock->IsLive(); ++i) {
            const Part& part = _parts[time < before ? _parts.size() - 1 - i : i];
            const bool due =
                time < before ? part.At <= before && part.End > time : part.At <= time && !part.Tween->HasReachedEnd();
            // Infinity makes a part that was passed finish exactly, however far the frame overshot
            // it.
            if (due && part.Tween->IsLive()) part.Tween->Seek(time >= part.End ? Infinity : time - part.At);
        }
    }

    std::vector<Part> _parts;
    std::optional<float> _shown;
};

// Steps the tweens in the order in which they were made. One for the run.
class TweenRunner : public Scope {
public:
    TweenRunner() { Frame::On(Phase::Tweens).Subscribe(this, &TweenRunner::Step); }

    void Add(std::shared_ptr<TweenState> tween) { _tweens.push_back(std::move(tween)); }

    // Returns a copy, because ending or completing these tweens runs callbacks that may add others
    // to the runner's list.
    std::vector<std::shared_ptr<TweenState>> Of(Ref<const Scope> target) const {
        std::vector<std::shared_ptr<TweenState>> found;
        if (!target) return found;
        std::ranges::copy_if(_tweens, std::back_inserter(found), [life = target->LifeStamp()](const auto& tween) {
            return tween->Target == life && tween->IsRunning();
        });
        return found;
    }

private:
    void Step() {
        // By index and by address, because callbacks add tweens; those wait for the next frame.
        for (std::size_t i = 0, count = _tweens.size(); i < count; ++i) {
            TweenState& tween = *_tweens[i];
            if (tween.IsRunning()) tween.Step();
            // Also reaches tweens whose scope or target has gone, so that their waiters wake.
            if (!tween.IsLive()) tween.End();
        }
        // Nothing is erased during the loop, which goes by index. A tween whose scope lapsed after
        // its turn is kept while it has listeners, so that the next step can still raise `Ended`.
        std::erase_if(_tweens, [](const auto& tween) {
            return !tween->IsRunning() && (tween->IsPart || !tween->Ended.HasListeners());
        });
    }

    std::vector<std::shared_ptr<TweenState>> _tweens;
};

} // namespace

void TweenState::Step() {
    if (Paused) return;
    _time += Unscaled ? Time::UnscaledDelta() : Time::Delta();
    // A motion that throws ends its own tween only, and the runner goes on to the next.
    try {
        Seek(_time);
    } catch (...) {
        Log::Exception(typeid(Tween));
        End();
    }
}

// Shows the state at any time, forwards or backwards. With 2 seconds and 3 passes, time 5 is pass
// 2 at progress 0.5. Time 6 would divide to a pass 3 that does not exist, so the end is handled
// apart, as pass 2 at progress 1; that also keeps an infinite time from being cast to an integer.
void TweenState::Seek(double time) {
    time -= Delay;
    if (!_started) {
        if (time + TimeTolerance < 0) return;
        // Before the lengths are used below, since starting may change `Seconds`.
        Start();
    }
    const bool endless = Passes == Tween::Forever;
    const double passes = Seconds > 0 ? std::max(time, 0.) / Seconds : 0;
    const bool atEnd = !endless && time + TimeTolerance >= static_cast<double>(Seconds) * Passes;
    const int pass = atEnd ? Passes - 1 : static_cast<int>(passes);

    GoToPass(pass);
    Show(atEnd ? 1 : static_cast<float>(passes - pass));
    // Sought back to before its start, a sequence must also take back the parts that begin at 0.
    if (time + TimeTolerance < 0 && IsLive()) Change->Rewind();
    Fire(Updated);
    if (!IsLive()) return;
    // Only on arriving at the end, so showing the end again does not complete the tween twice.
    if (!std::exchange(_atEnd, atEnd) && atEnd) Finish();
}

void TweenState::Start() {
    _started = true;
    Change->Start();
    // Until now `Seconds` held a speed: a length of 10 at 5 becomes 2 seconds. The motion knows
    // its length only once started.
    if (SpeedBased && Seconds > 0) Seconds = Change->Length() / Seconds;
    Fire(Started);
}

// Shows the end of every pass that a long frame skipped, so that `Looped` fires for each and a
// restarting loop rewinds. With 0.1 seconds a pass, a jump to 0.35 finishes three. Going back
// fires nothing.
void TweenState::GoToPass(int pass) {
    while (_pass < pass && IsLive()) {
        Show(1);
        ++_pass;
        Fire(Looped);
        if (Looping == Loop::Restart && IsLive()) Change->Rewind();
    }
    _pass = pass;
}

void TweenState::Show(float progress) {
    if (!IsLive()) return;
    // Odd passes of a yoyo run from the end to the start.
    const bool backwards = Looping == Loop::Yoyo && _pass % 2 == 1;
    Change->Show(Shape.Evaluate(backwards ? 1 - progress : progress));
}

void TweenState::Fire(const Callbacks& callbacks) const {
    for (std::size_t i = 0; i < callbacks.size() && IsLive(); ++i) Guarded(typeid(Tween), std::function(callbacks[i]));
}

void TweenState::Finish() {
    Fire(Looped);
    // A part does not end here, because its sequence may go back and play it again.
    if (IsPart) return Fire(Completed);
    if (!IsLive()) return;
    // Over before its callbacks run, so that they can ask about it and replace it.
    _ended = true;
    // `IsLive` is already false, so only the scope is asked before each callback.
    for (const auto& callback : std::exchange(Completed, {}))
        if (_work.IsCurrent()) Guarded(typeid(Tween), callback);
    End();
}

void TweenState::Complete() {
    if (!IsRunning()) return;
    // An endless tween finishes the pass that it is in.
    if (Passes == Tween::Forever) Passes = _pass + 1;
    Seek(Infinity);
}

// May be called again: the listeners are taken out first, so they hear of the end once.
void TweenState::End() {
    _ended = true;
    std::exchange(Ended, {}).Raise();
}

bool TweenWait::IsOver() {
    if (!_tween) return true;
    // A tween without length completes at once, so waiting for it costs no frame.
    if (_tween->Duration() == 0) _tween->Complete();
    return !_tween->IsRunning();
}

void TweenWait::Begin() {
    _tween->Ended.Subscribe(&_listening, [this] { Wake(); });
}

bool TweenWait::Result() const {
    // False for a tween that was killed before its end.
    return !_tween || _tween->HasReachedEnd();
}

void TweenWait::OnCancelled() {
    // Stops listening first, or ending the tween would wake the cancelled waiter. A tween of
    // another scope plays on.
    _listening.CancelWork();
    if (const auto tween = _tween; tween->Owner == Waiter().Owner()) tween->End();
}

template <class Change>
Tween Tween::With(Change change) const {
    if (const auto state = _state.lock(); state && state->IsLive()) change(*state);
    return *this;
}

// The runner's list shares ownership of the state, so a tween plays on when its handle is dropped.
Tween Tween::Of(Scope* scope, std::unique_ptr<Motion> motion, float seconds) {
    const auto state = std::make_shared<TweenState>(*scope, std::move(motion), seconds);
    Global<TweenRunner>().Add(state);
    return Tween(state);
}

Tween Tween::Call(Scope* scope, float delay, std::function<void()> action) {
    return Of(scope, std::make_unique<NoMotion>(), delay).OnComplete(std::move(action));
}

Tween Tween::Sequence(Scope* scope) {
    // Linear, so that the parts run at their own pace. The clock must be set before any part is
    // inserted, because its length grows with them.
    return Of(scope, std::make_unique<SequenceMotion>(*scope), 0).Ease(Ease::Linear).With([](TweenState& tween) {
        SequenceMotion::Of(tween).Clock = &tween;
    });
}

// Moves the join point to the present end, then joins there. After a part of 2 seconds, the next
// one starts at 2, and so does whatever is joined to it.
Tween Tween::Append(Tween part) const {
    return With([](TweenState& tween) { SequenceMotion::Of(tween).LastAppendedAt = tween.Seconds; }).Join(part);
}

Tween Tween::Join(Tween part) const {
    return With([&](TweenState& tween) { Insert(SequenceMotion::Of(tween).LastAppendedAt, part); });
}

Tween Tween::Insert(float at, Tween part) const {
    // A part must not run by itself because its sequence is already over.
    if (!IsActive()) part.Kill();
    return With([&](TweenState& tween) { SequenceMotion::Of(tween).Insert(std::max(at, 0.f), part._state.lock()); });
}

Tween Tween::AppendInterval(float seconds) const {
    return With([&](TweenState& tween) {
        SequenceMotion& sequence = SequenceMotion::Of(tween);
        // The join point is the start of the gap, so a following `Join` runs during the interval
        // and an `Append` after it.
        sequence.LastAppendedAt = tween.Seconds;
        sequence.Extend(tween.Seconds + seconds);
    });
}

Tween Tween::AppendCallback(std::function<void()> action) const {
    return With([&](TweenState& tween) { Append(Call(&SequenceMotion::Of(tween).Owner, 0, std::move(action))); });
}

Tween Tween::InsertCallback(float at, std::function<void()> action) const {
    return With([&](TweenState& tween) { Insert(at, Call(&SequenceMotion::Of(tween).Owner, 0, std::move(action))); });
}

Tween Tween::Ease(Easing easing) const {
    return With([&](TweenState& tween) { tween.Shape = std::move(easing); });
}

Tween Tween::Delay(float seconds) const {
    return With([&](TweenState& tween) { tween.Delay = std::max(seconds, 0.f); });
}

Tween Tween::Loops(int passes, Loop loop) const {
    return With([&](TweenState& tween) {
        // Any negative number loops forever, and 0 counts as one pass.
        tween.Passes = passes < 0 ? Forever : std::max(passes, 1);
        tween.Looping = loop;
    });
}

Tween Tween::Unscaled(bool unscaled) const {
    return With([&](TweenState& tween) { tween.Unscaled = unscaled; });
}

Tween Tween::SpeedBased() const {
    return With([](TweenState& tween) { tween.SpeedBased = true; });
}

Tween Tween::Relative() const {
    return With([](TweenState& tween) { tween.Change->MakeRelative(); });
}

// On a `ValueMotion`, the start value is set at once, even if the tween has a delay.
Tween Tween::StartFrom(const std::any& start) const {
    return With([&](TweenState& tween) { tween.Change->StartFrom(start); });
}

Tween Tween::Target(const Scope* target) const {
    return With([&](TweenState& tween) { tween.Target = target ? target->LifeStamp() : Stamp(); });
}

Tween Tween::OnStart(std::function<void()> action) const {
    return With([&](TweenState& tween) { tween.Started.push_back(std::move(action)); });
}

Tween Tween::OnUpdate(std::function<void()> action) const {
    return With([&](TweenState& tween) { tween.Updated.push_back(std::move(action)); });
}

Tween Tween::OnLoop(std::function<void()> action) const {
    return With([&](TweenState& tween) { tween.Looped.push_back(std::move(action)); });
}

Tween Tween::OnComplete(std::function<void()> action) const {
    return With([&](TweenState& tween) {
        if (action) tween.Completed.push_back(std::move(action));
    });
}

bool Tween::IsActive() const {
    const auto state = _state.lock();
    return state && state->IsLive();
}

bool Tween::IsPlaying() const {
    return IsActive() && !_state.lock()->Paused;
}

float Tween::Duration() const {
    return IsActive() ? _state.lock()->Duration() : 0;
}

// Infinite for an endless tween, and 0 for one that is over.
float Tween::Remaining() const {
    if (!IsActive()) return 0;
    const auto state = _state.lock();
    return std::max(0.f, state->Duration() - static_cast<float>(state->Played()));
}

void Tween::Pause() const {
    With([](TweenState& tween) { tween.Paused = true; });
}

void Tween::Resume() const {
    With([](TweenState& tween) { tween.Paused = false; });
}

// Leaves the value where it stands and runs no `OnComplete` callbacks.
void Tween::Kill() const {
    With([](TweenState& tween) { tween.End(); });
}

void Tween::Complete() const {
    With([](TweenState& tween) { tween.Complete(); });
}

void Tween::KillAll(Ref<const Scope> target) {
    for (const auto& tween : Global<TweenRunner>().Of(target)) tween->End();
}

// Parts are not in the list, and a tween ended by an earlier one's callback is skipped by
// `Complete`.
void Tween::CompleteAll(Ref<const Scope> target) {
    for (const auto& tween : Global<TweenRunner>().Of(target)) tween->Complete();
}

} // namespace greenhold
