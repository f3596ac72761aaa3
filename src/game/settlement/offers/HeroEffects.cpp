/*
 * Turns a hero's specialization into modifiers on values of the settlement. Each data type makes
 * its effect in MakeFor, and the effect's Apply builds a modifier with MakeModificator and adds it
 * to the values concerned, such as move speed, prices or work time. The effects differ in which
 * values they pick and in whether the strength multiplies or divides. The modifier calls back into
 * its effect for the strength, so the effect must live as long as a value uses it.
 */
#include "game/settlement/offers/HeroEffects.h"

#include <set>

#include "engine/di/Container.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/utility/ModValue.h"
#include "game/settlement/construction/ConstructionSettings.h"
#include "game/settlement/production/WaterConverter.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkersSpawner.h"

namespace greenhold::settlement {

REGISTER(AllWorkersSpeedEffectData);
REGISTER(ConstructionPriceEffectData);
REGISTER(RadioTowerRestoreEffectData);
REGISTER(WaterPurificationEffectData);
REGISTER(WorkMultiplicatorEffectData);

namespace {

// One modifier, whose strength v follows the hero's level: 1 until the hero has a level, then the specialization
// multiplier of that level. A level gained recalculates every value that carries it.
class PremHeroApplyingEffect : public ApplyingEffect {
public:
    PremHeroApplyingEffect(Survivor& hero, const HeroesInfoCollection& definitions, HeroesStorage& heroes)
        : _hero(hero), _definitions(definitions), _heroes(heroes) {
        // _modificator is empty until Apply has made one. A level gained before that needs no
        // marking, as the strength is looked up at calculation.
        _heroes.OnLevelUp.Subscribe(this, [this](HeroName name, int) {
            if (name == _hero.Data.HeroName && _modificator) _modificator->MarkDirty();
        });
    }

    // A hero who is not in the storage, or is below level 1, gives 1, which changes nothing under
    // either Times or Divided.
    float GetCurrentHeroValue() const {
        const HeroStorageInfo* const* progress = _heroes.AllHeroes().Find(_hero.Data.HeroName);
        if (!progress || (*progress)->Level < 1) return 1;
        return _definitions[_hero.Data.HeroName].HeroConfig->Stats((*progress)->Level).SpecializationMultiplier;
    }

protected:
    // Output from input and v, at order 100.
    ValueModificator& MakeModificator(std::function<float(float, float)> process) {
        // emplace destroys a modifier made earlier, and references to it with it, so call this
        // once for each effect. The strength is fetched inside the function rather than captured,
        // which is why MarkDirty is enough to take up a new level.
        _modificator.emplace(this, 100, [this, process = std::move(process)](float input) {
            return process(input, GetCurrentHeroValue());
        });
        return *_modificator;
    }

    Survivor& _hero;

private:
    const HeroesInfoCollection& _definitions;
    HeroesStorage& _heroes;
    std::optional<ValueModificator> _modificator;
};

float Times(float input, float v) {
    return input * v;
}
// Here v must not be 0. At v = 1.25 a value of 10 becomes 8, and under Times 12.5.
float Divided(float input, float v) {
    return input / v;
}

class AllWorkersSpeedEffect : public PremHeroApplyingEffect {
public:
    AllWorkersSpeedEffect(Survivor& hero, const HeroesInfoCollection& definitions, HeroesStorage& heroes,
                          LocationSurvivors& survivors)
        : PremHeroApplyingEffect(hero, definitions, heroes), _survivors(survivors) {}

    void Apply() override {
        // Refers to the modifier inside the effect, not to a local, so the handler below can go on
        // using it after Apply returns.
        ValueModificator& modificator = MakeModificator(Times);
        // A worker who leaves the game and comes back keeps the one that he was given.
        _survivors.InGame.SubscribeForEach(this, [this, &modificator](const Ref<InGameSurvivor>& survivor) {
            // The insert is tested last, so that only common workers are recorded. It fails for
            // one already in the set, who would otherwise get the modifier twice.
            if (!survivor || !survivor->Soul().Data.IsCommonWorker || !_given.insert(survivor.Get()).second) return;
            survivor->MoveSpeed.AddModificator(modificator);
        });
    }

private:
    LocationSurvivors& _survivors;
    std::set<const InGameSurvivor*> _given;
};

class ConstructionPriceEffect : public PremHeroApplyingEffect {
public:
    ConstructionPriceEffect(const ConstructionPriceEffectData& data, Survivor& hero,
                            const HeroesInfoCollection& definitions, HeroesStorage& heroes,
                            ConstructionPricesManager& prices)
        : PremHeroApplyingEffect(hero, definitions, heroes), _data(data), _prices(prices) {}

    void Apply() override {
        // Dividing makes things cheaper as v grows: a price of 100 at v = 1.25 becomes 80. Both
        // prices share the one modifier, so a level gained needs a single mark.
        ValueModificator& modificator = MakeModificator(Divided);
        if (_data.ForBuildings) _prices.BuildingsPrice.AddModificator(modificator);
        if (_data.ForTools) _prices.ToolsPrice.AddModificator(modificator);
    }

private:
    // Held by reference, so the data has to outlive the effect.
    const ConstructionPriceEffectData& _data;
    ConstructionPricesManager& _prices;
};

class RadioTowerRestoreEffect : public PremHeroApplyingEffect {
public:
    RadioTowerRestoreEffect(Survivor& hero, const HeroesInfoCollection& definitions, HeroesStorage& heroes,
                            WorkersSpawner& spawner)
        : PremHeroApplyingEffect(hero, definitions, heroes), _spawner(spawner) {}

    // Multiplied rather than divided: a value of 2 at v = 1.5 becomes 3.
    void Apply() override { _spawner.RecallingDividerTime.AddModificator(MakeModificator(Times)); }

private:
    WorkersSpawner& _spawner;
};

class WaterPurificationEffect : public PremHeroApplyingEffect {
public:
    // A location without a water converter has nothing for it to change.
    WaterPurificationEffect(Survivor& hero, const HeroesInfoCollection& definitions, HeroesStorage& heroes,
                            WaterConverter* converter)
        : PremHeroApplyingEffect(hero, definitions, heroes), _converter(converter) {}

    void Apply() override {
        // Without a converter no modifier is made, and the level handler of the base class then
        // finds none to mark.
        if (_converter) _converter->WaterPurificationMultiplier.AddModificator(MakeModificator(Times));
    }

private:
    WaterConverter* _converter;
};

bool IsGathering(WorkType work) {
    using enum WorkType;
    return work == GatheringWood || work == GatheringRocks || work == GatheringIron || work == GatheringWater;
}

class WorkMultiplicatorEffect : public PremHeroApplyingEffect {
public:
    WorkMultiplicatorEffect(const WorkMultiplicatorEffectData& data, Survivor& hero,
                            const HeroesInfoCollection& definitions, HeroesStorage& heroes)
        : PremHeroApplyingEffect(hero, definitions, heroes), _data(data) {}

    void Apply() override {
        // The four gathering types are divided by v and the others multiplied by it: at v = 2 a
        // value of 4 becomes 2 for GatheringWood, and 8 for a type outside the four. It touches
        // this hero's own value alone.
        _hero.WorkTime(_data.WorkType).AddModificator(MakeModificator(IsGathering(_data.WorkType) ? Divided : Times));
    }

private:
    const WorkMultiplicatorEffectData& _data;
};

} // namespace

std::unique_ptr<ApplyingEffect> AllWorkersSpeedEffectData::MakeFor(Container& scene, Survivor& hero) const {
    // std::ref passes the hero himself instead of a copy; the container supplies the remaining
    // constructor arguments.
    return scene.Create<AllWorkersSpeedEffect>(std::ref(hero));
}

std::unique_ptr<ApplyingEffect> ConstructionPriceEffectData::MakeFor(Container& scene, Survivor& hero) const {
    return scene.Create<ConstructionPriceEffect>(std::cref(*this), std::ref(hero));
}

std::unique_ptr<ApplyingEffect> RadioTowerRestoreEffectData::MakeFor(Container& scene, Survivor& hero) const {
    return scene.Create<RadioTowerRestoreEffect>(std::ref(hero));
}

std::unique_ptr<ApplyingEffect> WaterPurificationEffectData::MakeFor(Container& scene, Survivor& hero) const {
    return scene.Create<WaterPurificationEffect>(std::ref(hero));
}

void WorkMultiplicatorEffectData::Validate() const {
    if (WorkType == WorkType::None) throw Error("workType is needed");
}

std::unique_ptr<ApplyingEffect> WorkMultiplicatorEffectData::MakeFor(Container& scene, Survivor& hero) const {
    return scene.Create<WorkMultiplicatorEffect>(std::cref(*this), std::ref(hero));
}

} // namespace greenhold::settlement
