#pragma once

#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Time.h"
#include "game/core/ads/AdsSettings.h"

namespace greenhold {

// The shared pools of free tokens; a group that was never set has none. It raises no event, so a button shows a change
// at its next refresh. Owned by the scene's context.
class AdsTokenGroupService : public Service {
public:
    void AddTokens(AdsTokenGroup group, int amount);
    bool ConsumeToken(AdsTokenGroup group);
    int GetTokens(AdsTokenGroup group) const;
    void SetTokens(AdsTokenGroup group, int count);
    const OrderedMap<AdsTokenGroup, int>& GetAllGroupTokens() const { return _groups; }

private:
    OrderedMap<AdsTokenGroup, int> _groups;
};

struct AdsAccessorSaveData {
    std::string Id;
    // In 100 ns since the year 1, UTC, with the top bit set; 0 when no cooldown was ever started.
    std::int64_t StartTime = 0;
    bool FirstTimeFreeWatch = false;
    int Tokens = 0;

    DESCRIBE(AdsAccessorSaveData, (), Id, StartTime, FirstTimeFreeWatch, Tokens);
};

// Decides whether one ad use may be watched now: its unlock trigger, its cooldown on the wall clock, and the tokens and
// the free first time that stand in for watching. Owned by `Ads`.
class AdsAccessor : public Scope {
public:
    // Without triggers, a use that waits for one stays locked.
    AdsAccessor(Scope* owner, const AdsAccessConfig* config, TimeData delay, AdsTokenGroupService& groups,
                const IObserversState* triggers);

    const std::string& ID() const { return _config->AdPlacement; }
    const AdsAccessConfig* Config() const { return _config; }

    bool IsAdAvailable() const { return !IsObserverConditionFailed() && GetRemainingSeconds() <= 0; }
    bool IsObserverConditionFailed() const;

    // Negative once the cooldown lies behind.
    int GetRemainingSeconds() const;
    TimeData GetRemainingTime() const { return TimeData::TimeFromSeconds(std::max(0, GetRemainingSeconds())); }
    void StartCooldown();
    void TryWaitForCooldownEnd();

    bool CanWatchForFree() const { return _config->FirstTimeFree && !_firstTimeFreeWatch; }
    void SetFirstTimeUsed() { _firstTimeFreeWatch = true; }

    bool HasGroup() const { return _config->TokenGroup != AdsTokenGroup::None; }
    // With a group this is the pool's count alone.
    int Tokens() const { return HasGroup() ? _groups.GetTokens(_config->TokenGroup) : _tokens; }
    void AddTokens(int amount);
    // From the group's pool while that has any, else from its own.
    bool ConsumeToken();

    void LoadSaveData(const AdsAccessorSaveData& data);
    AdsAccessorSaveData GetSaveData() const;

    Event<> OnCooldownStarted;
    Event<AdsAccessor&> OnCooldownEnded;
    Event<> TokensChanged;
    // A button that is on screen from the start of its scene is enabled before the saves are read.
    Event<> Loaded;

private:
    Task<> WaitForCooldownEnd();

    const AdsAccessConfig* _config;
    TimeData _currentDelay;
    AdsTokenGroupService& _groups;
    const IObserversState* _triggers;
    std::optional<DateTime> _startTime;
    bool _firstTimeFreeWatch = false;
    int _tokens = 0;
    Task<> _cooldownWait;
};

} // namespace greenhold
