#pragma once

#include <deque>
#include <string>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace greenhold {
class Image;
class Rect;
class Text;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class BossRaidRunner;
class BossTdRaidOccasion;
class ConstructionSite;
class TDRaid;
class TowerDefenceRunner;

enum class NotificationBannerType {
    BattlePower = 0,
    GhoulRaid = 1,
    CockroachInvasion = 2,
    RaidersRaid = 3,
    BossRaid = 4,
    BossDefeated = 5
};
DESCRIBE_ENUM(NotificationBannerType, BattlePower, GhoulRaid, CockroachInvasion, RaidersRaid, BossRaid, BossDefeated);

// The base of every banner: a strip that comes in as it is enabled and goes out when told.
class NotificationBannersBase : public Component {
public:
    virtual bool IsAnimationPlaying() const { return false; }
    virtual void SetValue(const std::string&) {}
    virtual void PlayHide(float) {}

    DESCRIBE(NotificationBannersBase, (Component));
};

class NotificationBannersConfig : public Asset {
public:
    // Seconds a banner stays, and seconds of its way out and of the pause before the next.
    float ActiveDuration = 2;
    float HideDuration = 0.4f;

    // Null for a type without a banner.
    const TemplateOf<NotificationBannersBase>* operator[](NotificationBannerType type) const {
        return _presentations.Find(type);
    }
    void Validate() const;

private:
    OrderedMap<NotificationBannerType, TemplateOf<NotificationBannersBase>> _presentations;

    DESCRIBE(NotificationBannersConfig, (Asset), ActiveDuration, HideDuration, _presentations);
};

// "POWER +12": the battle power that a finished building brings.
class BattlePowerStrip : public NotificationBannersBase {
public:
    void SetValue(const std::string& value) override;
    void PlayHide(float seconds) override;
    void CheckContent() const override;

private:
    void OnEnable() override;

    Ref<Rect> _background;
    Ref<Text> _valueText;
    std::vector<Ref<Rect>> _scaleItems;
    Ref<Image> _stars;

    DESCRIBE(BattlePowerStrip, (NotificationBannersBase), _background, _valueText, _scaleItems, _stars);
};

// "Raiders are coming!": a raid that has set out, its icon bursting in before the strip unrolls behind it.
class StartRaidStrip : public NotificationBannersBase {
public:
    bool IsAnimationPlaying() const override { return _show.IsPlaying(); }
    void PlayHide(float seconds) override;
    void CheckContent() const override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Rect> _background;
    Ref<Rect> _descriptionContainer;
    Ref<Rect> _icon;
    Ref<Image> _glow;
    Tween _show;
    Tween _hide;

    DESCRIBE(StartRaidStrip, (NotificationBannersBase), _background, _descriptionContainer, _icon, _glow);
};

// Shows the settlement's events one banner at a time over the main panel, in the order they came. Raids and the
// boss's fall announce themselves, and the finished buildings, by their events. Owned by the settlement context.
class NotificationBannersLauncher : public Service, public IInitializable {
public:
    NotificationBannersLauncher(const NotificationBannersConfig& config, ConstructionSite& site,
                                WindowsManager& windows, TowerDefenceRunner& raids, BossRaidRunner& bossRaids);

    void Initialize() override;
    static NotificationBannerType BannerOf(const TDRaid& raid);
    void AddToQueueAndTryShow(NotificationBannerType type, std::string value = {});
    bool IsShowing() const { return _isShowing; }

private:
    struct Request {
        NotificationBannerType Type;
        std::string Value;
    };

    Task<> ShowAll();

    const NotificationBannersConfig& _config;
    ConstructionSite& _site;
    WindowsManager& _windows;
    TowerDefenceRunner& _raids;
    BossRaidRunner& _bossRaids;
    std::deque<Request> _toShow;
    bool _isShowing = false;
};

} // namespace greenhold::settlement
