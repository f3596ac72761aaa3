/*
 * Works out an ad use's lock from a stored start time and the current clock, so the remaining time
 * still holds after a pause or a restart. The waiting task only serves to raise OnCooldownEnded;
 * starting a cooldown and loading a save both go through TryWaitForCooldownEnd to get it. Spending
 * a token tries the shared pool first, then the use's own count.
 */
#include "game/core/ads/AdsAccessor.h"

#include "engine/async/Waits.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr DateTime YearOne = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
constexpr std::int64_t LocalTimeBit = std::numeric_limits<std::int64_t>::min();

// The top bit makes each stored value negative, so it cannot be mistaken for the 0 that means no
// cooldown.
std::int64_t ToStoredTime(DateTime time) {
    return Ticks(time - YearOne).count() | LocalTimeBit;
}

DateTime FromStoredTime(std::int64_t stored) {
    // Whole milliseconds, rounded down: 12,345,678 ticks come back as 1,234 ms after YearOne.
    return YearOne + std::chrono::floor<std::chrono::milliseconds>(Ticks(stored & ~LocalTimeBit));
}

} // namespace

void AdsTokenGroupService::AddTokens(AdsTokenGroup group, int amount) {
    SetTokens(group, SaturateToInt(std::int64_t{GetTokens(group)} + amount));
}

bool AdsTokenGroupService::ConsumeToken(AdsTokenGroup group) {
    if (GetTokens(group) <= 0) return false;
    AddTokens(group, -1);
    return true;
}

int AdsTokenGroupService::GetTokens(AdsTokenGroup group) const {
    const int* count = _groups.Find(group);
    return count ? *count : 0;
}

void AdsTokenGroupService::SetTokens(AdsTokenGroup group, int count) {
    // None never gets a pool, so it reads as 0 and an accessor without a group falls through to
    // its own tokens.
    if (group != AdsTokenGroup::None) _groups[group] = count;
}

AdsAccessor::AdsAccessor(Scope* owner, const AdsAccessConfig* config, TimeData delay, AdsTokenGroupService& groups,
                         const IObserversState* triggers)
    : Scope(owner), _config(config), _currentDelay(delay), _groups(groups), _triggers(triggers) {}

bool AdsAccessor::IsObserverConditionFailed() const {
    return _config->Observer && !(_triggers && _triggers->IsHappened(*_config->Observer));
}

int AdsAccessor::GetRemainingSeconds() const {
    // Without a delay, not even a clock that was set back locks the use.
    if (!_startTime || _currentDelay.GetTotalSeconds() == 0) return 0;
    // Elapsed time is cut to whole seconds, so the lock does not end early: 299.9 of 300 seconds
    // leaves 1, and 310 leaves -10.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Time::UtcNow() - *_startTime);
    return SaturateToInt(_currentDelay.GetTotalSeconds() - elapsed.count());
}

void AdsAccessor::StartCooldown() {
    _startTime = Time::UtcNow();
    OnCooldownStarted.Raise();
    TryWaitForCooldownEnd();
}

void AdsAccessor::TryWaitForCooldownEnd() {
    // One wait at a time is enough: a running one reads the start time afresh, so a restarted
    // cooldown simply prolongs it.
    if (_cooldownWait.IsDone() && GetRemainingSeconds() > 0) _cooldownWait = WaitForCooldownEnd();
}

// The cooldown runs on the wall clock, which goes on while the game is paused or asleep: it looks again at least
// once a second.
Task<> AdsAccessor::WaitForCooldownEnd() {
    constexpr float LookAgainSeconds = 1;
    for (int remaining; (remaining = GetRemainingSeconds()) > 0;)
        co_await Delay(std::min(static_cast<float>(remaining), LookAgainSeconds));
    OnCooldownEnded.Raise(*this);
}

void AdsAccessor::AddTokens(int amount) {
    _tokens = SaturateToInt(std::int64_t{_tokens} + amount);
    TokensChanged.Raise();
}

bool AdsAccessor::ConsumeToken() {
    if (_groups.ConsumeToken(_config->TokenGroup)) return true;
    if (_tokens <= 0) return false;
    AddTokens(-1);
    return true;
}

void AdsAccessor::LoadSaveData(const AdsAccessorSaveData& data) {
    if (data.StartTime != 0) _startTime = FromStoredTime(data.StartTime);
    _tokens = data.Tokens;
    _firstTimeFreeWatch = data.FirstTimeFreeWatch;
    // A cooldown that ran out while the game was closed starts no wait and raises no
    // OnCooldownEnded.
    TryWaitForCooldownEnd();
    Loaded.Raise();
}

AdsAccessorSaveData AdsAccessor::GetSaveData() const {
    return {ID(), _startTime ? ToStoredTime(*_startTime) : 0, _firstTimeFreeWatch, _tokens};
}

} // namespace greenhold
