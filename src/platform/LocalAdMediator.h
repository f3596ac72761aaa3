#pragma once

#include <array>

#include "engine/async/Task.h"
#include "game/core/ads/AdServices.h"

namespace greenhold {

// Shows a short in-game radio break where an ad would be. It runs in real time, so also while the game stands still,
// and closing it before its countdown has ended earns nothing. One for the run.
class LocalAdMediator : public IAdMediator, public Scope {
public:
    std::string Name() const override { return "Local"; }
    std::string Version() const override { return "1"; }

    void Initialize(const std::string& appKey, const Options& options) override;
    bool IsInitialized() const override { return _isInitialized; }
    void SetAutoCache(AdType type, bool enabled) override { SlotOf(type).AutoCache = enabled; }
    std::vector<std::string> Networks(AdType) const override { return {Name()}; }

    bool CanShow(AdType type) const override;
    void Show(AdType type, const std::string& placement) override;

    // The faults of a real network, for tests.
    bool HasFill = true;
    bool FailsToShow = false;

private:
    struct Slot {
        bool AutoCache = false;
        bool Loaded = false;
    };

    Slot& SlotOf(AdType type) { return _slots[static_cast<std::size_t>(type)]; }
    Task<> KeepCacheFull();
    Task<> RunBreak(AdType type, std::string placement);

    std::array<Slot, 2> _slots;
    bool _isInitialized = false;
    Task<> _caching;
    Task<> _showing;
};

} // namespace greenhold
