#pragma once

#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold {

struct HeroStats {
    float AttackDamage = 0;
    // Attacks per second.
    float AttackSpeed = 0;
    float AttackRange = 0;
    float CriticalChance = 0;
    float CriticalMultiplier = 0;
    int Penetration = 0;
    float AoeDamage = 0;
    float AoeRange = 0;
    int BulletsCount = 0;
    float BulletSpeed = 0;
    float Health = 0;
    float Armor = 0;
    float ArmorHealth = 0;
    float SpecializationMultiplier = 0;

    DESCRIBE(HeroStats, (), AttackDamage, AttackSpeed, AttackRange, CriticalChance, CriticalMultiplier, Penetration,
             AoeDamage, AoeRange, BulletsCount, BulletSpeed, Health, Armor, ArmorHealth, SpecializationMultiplier);
};

// Added to the stats of the level.
struct HeroGradeStats {
    float AttackDamage = 0;
    float Health = 0;

    DESCRIBE(HeroGradeStats, (), AttackDamage, Health);
};

// A hero in battle: the stats of every level, and what every grade adds to the level's damage and health.
class HeroConfig : public Asset {
public:
    // A level or grade outside the lists gives the nearest entry, and empty lists give zeros. The figures are the
    // authored ones: whoever shows one decides how it is rounded.
    HeroStats Stats(int level) const;
    HeroGradeStats GradeStats(int grade) const;
    // The level of the last entry of the stats.
    int TopLevel() const { return static_cast<int>(_stats.size()); }
    // A collectable hero has both; a survivor from a barrel fights with what the squad gives him.
    bool HasStats() const { return !_stats.empty() && !_gradeStats.empty(); }

    HeroName Name = HeroName::Default;
    // The battle unit.
    Deferred<Template> Prefab;
    // The figure on a reward barrel.
    Deferred<Template> Presentation;

private:
    // Entry level - 1.
    std::vector<HeroStats> _stats;
    // Entry grade.
    std::vector<HeroGradeStats> _gradeStats;

    DESCRIBE(HeroConfig, (Asset), Name, Prefab, Presentation, _stats, _gradeStats);
};

struct HeroIcons {
    Sprite* Head = nullptr;
    Sprite* Half = nullptr;
    Sprite* Full = nullptr;
    Sprite* Card = nullptr;
    Sprite* SkillIcon = nullptr;
    std::vector<Sprite*> ClassIcons;

    DESCRIBE(HeroIcons, (), Head, Half, Full, Card, SkillIcon, ClassIcons);
};

struct UnlockHeroCondition {
    Sprite* Icon = nullptr;
    GameObserver* Condition = nullptr;

    DESCRIBE(UnlockHeroCondition, (), Icon, Condition);
};

// One collectable hero.
struct HeroInfo : Asset {
    void Validate() const;

    HeroName Name = HeroName::Default;
    HeroRarity Rarity = HeroRarity::Rare;
    HeroSpecialization Specialization = HeroSpecialization::Fighter;
    // Lines of the skill's description.
    int SkillsCount = 0;
    TextKey NameKey;
    HeroIcons Icons;
    // Loaded when first used: the stats of every level are read only by the shop's sheet and the battles.
    Deferred<greenhold::HeroConfig> HeroConfig;
    std::vector<UnlockHeroCondition> UnlockConditions;
    // Never found in chests, and listed only once owned.
    bool OnlyFromOffer = false;

    DESCRIBE(HeroInfo, (Asset), Name, Rarity, Specialization, SkillsCount, NameKey, Icons, HeroConfig, UnlockConditions,
             OnlyFromOffer);
};

// Every hero, in the order of display. A lookup of one that is not there throws.
class HeroesInfoCollection : public GenericItemsCollection<HeroInfo*> {
public:
    using GenericItemsCollection::operator[];
    const HeroInfo& operator[](HeroName name) const;
    Sprite* operator[](AdditionalHeroName name) const { return _additionalItems.At(name); }
    std::vector<const HeroInfo*> GetByRarity(HeroRarity rarity) const;

private:
    OrderedMap<AdditionalHeroName, Sprite*> _additionalItems;

    DESCRIBE(HeroesInfoCollection, (GenericItemsCollection<HeroInfo*>), _additionalItems);
};

// A hero as the chest panels show it.
struct HeroPresentationInfo {
    HeroName Name = HeroName::Default;
    std::string NameText;
    std::string Specialization;
    Sprite* HalfIcon = nullptr;
    Sprite* FullIcon = nullptr;
    Sprite* SkillIcon = nullptr;
    std::vector<Sprite*> ClassIcons;
    Sprite* SpecializationIcon = nullptr;
    int Level = 1;
    int Grade = 0;
};

} // namespace greenhold
