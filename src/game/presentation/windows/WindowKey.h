#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

enum class WindowKey {
    MainPanel = 1,
    CraftWindow = 2,
    Upgrades = 3,
    TopPanel = 4,
    WatchTower = 5,
    MoverWindow = 6,
    TasksWindow = 7,
    HeroesShop = 8,
    TreasureShop = 9,
    BattleMap = 10,
    SettingsWindow = 11,
    TasksAdsPopup = 12,
    WheelOfFortuneWindow = 13,
    WheelOfFortuneRewardPopup = 14,
    OfflineRewardPopup = 15,
    ShopChestPopup = 16,
    ChestRewardPopup = 100,
    AccelerationPopup = 200,
    PetUnlockPopup = 350,
    GolemWindow = 360,
    SpecialResourceProposalRewardPopup = 370,
    BattleLevelsOverPopup = 380,
    SawmillWindow = 400,
    InvestPopup = 420,
    StorageWindow = 410,
    PiggyBankPopup = 430,
    PiggyBankLevelUpPopup = 440,
    PiggyBankGuidePopup = 450,
    DailyPassOffersPopup = 460,
    DailyPassRewardPopup = 470,
    SpecialPartMissionPanel = 480,
    SpecialPartQuestCompletedPanel = 490,
    VisitorChat = 500,
    RadioTower = 431,
    ShopWindow = 432,
    OfflineRewardOfferInfoPopup = 433,
    InvestOfferInfoPopup = 434,
    WaterChestOfferPopup = 435,
    RirudedOfferPopup = 436,
    NoAdsInfoPopup = 437,
    NewFeatureUnlockedPopup = 438,
    RateUsPopup = 439,
    EndGame = 50000,
};
DESCRIBE_ENUM(WindowKey, MainPanel, CraftWindow, Upgrades, TopPanel, WatchTower, MoverWindow, TasksWindow, HeroesShop,
              TreasureShop, BattleMap, SettingsWindow, TasksAdsPopup, WheelOfFortuneWindow, WheelOfFortuneRewardPopup,
              OfflineRewardPopup, ShopChestPopup, ChestRewardPopup, AccelerationPopup, PetUnlockPopup, GolemWindow,
              SpecialResourceProposalRewardPopup, BattleLevelsOverPopup, SawmillWindow, InvestPopup, StorageWindow,
              PiggyBankPopup, PiggyBankLevelUpPopup, PiggyBankGuidePopup, DailyPassOffersPopup, DailyPassRewardPopup,
              SpecialPartMissionPanel, SpecialPartQuestCompletedPanel, VisitorChat, RadioTower, ShopWindow,
              OfflineRewardOfferInfoPopup, InvestOfferInfoPopup, WaterChestOfferPopup, RirudedOfferPopup,
              NoAdsInfoPopup, NewFeatureUnlockedPopup, RateUsPopup, EndGame);

// A window that content adds, and that no code opens by name, is named in `kinds/windows`.
template <>
struct OpenEnum<WindowKey> {
    static constexpr std::string_view Folder = "kinds/windows";
    static constexpr WindowKey ValueAt(int index) { return static_cast<WindowKey>(100000 + index); }
};

// A layer has at most one current window. It does not decide what is drawn on top, except that a popup comes to the
// front as it opens. `FullScreen` is that of the panels that cover the whole settlement from canvases of their own,
// `Announcement` that of a visitor's quest's panels, which show over every screen and close none, and `Chat` that of a
// visitor's chat, which may begin while the last banner goes.
enum class WindowLayer {
    Underlay = -10,
    Default = 0,
    ModalWindow = 100,
    FullScreen = 500,
    Announcement = 800,
    Chat = 900,
    Popup = 1000
};
DESCRIBE_ENUM(WindowLayer, Underlay, Default, ModalWindow, FullScreen, Announcement, Chat, Popup);

} // namespace greenhold
