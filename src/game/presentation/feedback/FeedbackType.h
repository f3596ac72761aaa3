/*
 * Names the events that can be heard or felt, in two separate sets. Each set is declared once as
 * an enum and once more in its DESCRIBE_ENUM, so a new value has to be added in both places. Some
 * names, such as Click and HeroUpgrade, stand in both sets, but they are different types and lead
 * to different lists.
 */
#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

// What `Feedbacks` plays.
enum class FeedbackType {
    // FeedbacksList::CheckContent asks for an entry for each value of this enum, this one
    // included, so a new value also needs one in the list.
    Custom,
    Click,
    HardClick,
    StartGatheringForConstruction,
    ConstructionStep,
    FinishConstruction,
    UpgradeSurvivors,
    TaskReward,
    InGameNotification,
    RaidStarted,
    ChestRewardTasksWindow,
    RaidStopped,
    HitSupplySpot,
    SupplySpotDestroyed,
    TapHitEnemy,
    CollectPurifiedWater,
    KillEnemyByTap,
    AddHero,
    RemoveHero,
    HeroTakeDamage,
    HeroUpgrade,
    EnterGates,
    DestroyBarrel,
    BattleGameOver,
    BattleVictory,
    SlideWindowShown,
    HitTree,
    TreeFalling,
    HitRocks,
    HitIron,
    WheelOfFortuneSpin,
    WheelOfFortuneReward,
    FemaleHello,
    ZiveRaziGroupEnding,
    ZiveRaziOpen,
    ZiveRaziTruck,
};
DESCRIBE_ENUM(FeedbackType, Custom, Click, HardClick, StartGatheringForConstruction, ConstructionStep,
              FinishConstruction, UpgradeSurvivors, TaskReward, InGameNotification, RaidStarted, ChestRewardTasksWindow,
              RaidStopped, HitSupplySpot, SupplySpotDestroyed, TapHitEnemy, CollectPurifiedWater, KillEnemyByTap,
              AddHero, RemoveHero, HeroTakeDamage, HeroUpgrade, EnterGates, DestroyBarrel, BattleGameOver,
              BattleVictory, SlideWindowShown, HitTree, TreeFalling, HitRocks, HitIron, WheelOfFortuneSpin,
              WheelOfFortuneReward, FemaleHello, ZiveRaziGroupEnding, ZiveRaziOpen, ZiveRaziTruck)

// What `AudioFeedbacks` plays.
enum class AudioFeedbackType {
    // Here a missing entry is allowed: AudioFeedbacks::Play then returns null.
    Click,
    HardClick,
    BattleVictory,
    BattleGameOver,
    BattleBossGameOver,
    BarrelHit,
    BarrelDestroy,
    BarrelSoldierReward,
    BarrelUpgradeReward,
    PositiveGatesEnter,
    NegativeGatesEnter,
    HeroUpgrade,
    HeroTakeDamage,
    ZombieIdle,
    ZombieDeath,
    ZombieDeathBubble,
    InsectDeath,
    InsectEliteDeath,
    InsectBossDeath,
    ShopHeroUpgrade,
    ChestCardDrop,
    ChestDropDown,
    // Whether a sound loops, and so can be stopped by its type, is decided by the Loop of the clip
    // picked and not by the value here.
    ChestMusic,
    ChestOpen,
    BattleMusic,
};
DESCRIBE_ENUM(AudioFeedbackType, Click, HardClick, BattleVictory, BattleGameOver, BattleBossGameOver, BarrelHit,
              BarrelDestroy, BarrelSoldierReward, BarrelUpgradeReward, PositiveGatesEnter, NegativeGatesEnter,
              HeroUpgrade, HeroTakeDamage, ZombieIdle, ZombieDeath, ZombieDeathBubble, InsectDeath, InsectEliteDeath,
              InsectBossDeath, ShopHeroUpgrade, ChestCardDrop, ChestDropDown, ChestMusic, ChestOpen, BattleMusic)

} // namespace greenhold
