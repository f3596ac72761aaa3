/*
 * Feeds a fixed opening of four rewards to the sequence on start: two currencies, then a card of a
 * known hero and one of a new hero, which covers both kinds of card. The hero rewards are put
 * together here from the hero data and the icon store. The opening gets no rarity, additional
 * reward or tracker, so the defaults of ChestOpening apply, with a Rare chest.
 */
#include "game/campaign/IconsStorage.h"
#include "game/campaign/chests/OpenChestSequence.h"

namespace greenhold {
namespace {

// Opens a sample chest in a scene of its own, for work on the opening's looks.
class OpenChestInitializer : public Component {
    void OnStart() override {
        using enum ChestRewardType;
        _sequence->Load({.Rewards = {{Cap, (*_icons)[Cap], 100, {}},
                                     {Crystal, (*_icons)[Crystal], 10, {}},
                                     CardsOf(*_heroInfo, RareCard, false),
                                     CardsOf(*_newHeroInfo, EpicCard, true)},
                         .Finished = [this] { _sequence->Owner().SetActive(false); }});
        _sequence->AddAudioListener();
    }

    // Without a granter the sequence goes by isNew alone when it decides whether to show the
    // new-hero panel. The card reads "x2" and "20/150", and the grade of 5 asks for 6 stars.
    ChestReward CardsOf(const HeroInfo& hero, ChestRewardType type, bool isNew) const {
        const HeroPresentationInfo info{.Name = hero.Name,
                                        .NameText = Localize(hero.NameKey),
                                        .Specialization = EnumName(hero.Specialization),
                                        .HalfIcon = hero.Icons.Half,
                                        .FullIcon = hero.Icons.Full,
                                        .SkillIcon = hero.Icons.SkillIcon,
                                        .ClassIcons = hero.Icons.ClassIcons,
                                        .SpecializationIcon = (*_icons)[hero.Specialization],
                                        .Level = 20,
                                        .Grade = 5};
        return {type, info.HalfIcon, 2, HeroChestReward{isNew, info, EnumName(ToRarity(type))}};
    }

    Ref<OpenChestSequence> _sequence;
    IconsStorage* _icons = nullptr;
    HeroInfo* _heroInfo = nullptr;
    HeroInfo* _newHeroInfo = nullptr;

    DESCRIBE(OpenChestInitializer, (Component), _sequence, _icons, _heroInfo, _newHeroInfo);
};

REGISTER(OpenChestInitializer);

} // namespace
} // namespace greenhold
