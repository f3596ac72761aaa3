#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {

class Button;
class Rect;
class Storages;
class SuppliesAttractor;
class SuppliesAttractorFactory;
class Text;
class Graphic;

struct IdleIncomeConfig : Asset {
    // Caps a minute.
    int IncomePerMinute = 10;
    // The income grows no more after so many minutes.
    int MaxCapacityMinutes = 120;

    void Validate() const;
    DESCRIBE(IdleIncomeConfig, (Asset), IncomePerMinute, MaxCapacityMinutes);
};

struct IdleIncomeViewModel {
    int RewardCount = 0;
    float Progress = 0;
    std::string ProgressTime;
    std::function<void()> ClaimAction;
    std::function<void()> CloseAction;
};

// The income's card on the map: what has piled up, the bar to the full store, and the time until it is full.
class IdleIncomeView : public Component, public ISuppliesAddSource {
public:
    void Inject(SuppliesAttractorFactory& attractors) { _attractors = &attractors; }
    void CheckContent() const override;

    void Load(IdleIncomeViewModel model);
    void Show();
    void Hide();
    void UpdateCount(int count);
    void UpdateProgress(float progress);
    void UpdateTime(const std::string& time);
    // Caps fly from the claim button to the card's top.
    void PlayClaim(int icons);

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override;

private:
    void OnCreate() override;
    void OnDisable() override;

    Ref<Text> _count;
    Ref<Graphic> _bar;
    Ref<Rect> _indicator;
    Ref<Text> _time;
    Ref<Button> _claimButton;
    Ref<Button> _closeButton;
    Ref<Button> _background;
    Ref<Object> _topAnchor;
    IdleIncomeViewModel _model;
    SuppliesAttractorFactory* _attractors = nullptr;
    std::unique_ptr<SuppliesAttractor> _flight;

    DESCRIBE(IdleIncomeView, (Component), _count, _bar, _indicator, _time, _claimButton, _closeButton, _background,
             _topAnchor);
};

// Caps that pile up with the real time since the last claim, up to a cap, and are claimed from the map. Owned by the
// context of a scene with the map.
class IdleIncome : public Service, public IInitializable {
public:
    static constexpr int ClaimIcons = 8;

    IdleIncome(const IdleIncomeConfig& config, Storages& storages, ISaveLoad& saves)
        : _config(config), _storages(storages), _saves(saves) {}

    void Initialize() override;

    // Whole minutes since the last claim, up to the cap.
    int MinutesDifference() const;
    float Progression() const;
    bool IsFull() const { return Progression() >= 1; }
    int CapsAvailable() const { return MinutesDifference() * _config.IncomePerMinute; }
    // Until the store is full, as "01:15".
    std::string TimeLeft() const;
    void Claim();
    void Save() const;
    void Load(IdleIncomeView& view) { _view = &view; }

    // With false, as a claim is done.
    Event<bool> RewardClaimed;

private:
    const IdleIncomeConfig& _config;
    Storages& _storages;
    ISaveLoad& _saves;
    DateTime _lastClaim{};
    Ref<IdleIncomeView> _view;
};

} // namespace greenhold
