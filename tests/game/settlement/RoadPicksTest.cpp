#include <map>

#include "engine/assets/Content.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// A settlement scene cut down to what the check reads: two locations of six levels, each with a visitor met at level 2
// whose parts lie at 4 and 5, and the checked location's capsule at level 3. Every level but the last pays caps alone.
class RoadPicks : public EngineTest {
protected:
    struct Road {
        // Written in place of a level's caps alone.
        std::map<int, std::string> Rewards;
        std::string Parts = "[4, 5]";
        int Capsule = 3;
    };

    // Checks the road of `location`, laid out as `road`; the other location keeps a sound one.
    std::string Check(int location, const Road& road) {
        const std::string tag = std::to_string(++_count);
        const Road sound;
        std::string visitors, rewards;
        for (int each = 1; each <= 2; ++each) {
            const Road& laid = each == location ? road : sound;
            const std::string name = fmt::format("{}-{}", tag, each);
            Global<Content>().AddText(
                "balance/picks/visitor-" + name,
                fmt::format("type: SpecialCharacterData\nunlockHeroLevel: 2\nindicatorType: Coupon\n"
                            "unlockPartsLevels: {}\n",
                            laid.Parts));
            Global<Content>().AddText(
                "balance/picks/visitors-" + name,
                "type: SpecialCharactersDataCollection\nitems: [balance/picks/visitor-" + name + "]\n");
            // The last level is a battle that pays and fights more than the others.
            std::string levels = "type: LevelsRewards\nitems:\n";
            for (int level = 1; level <= 6; ++level) {
                const auto written = laid.Rewards.find(level);
                levels += "  - " +
                          (written != laid.Rewards.end() ? written->second
                           : level == 6 ? "{rewards: {Caps: 300, Gems: 5}, hasChestReward: true, enemy: Boss}"
                                        : "{rewards: {Caps: 100}}") +
                          "\n";
            }
            Global<Content>().AddText("balance/picks/rewards-" + name, levels);
            visitors += fmt::format("balance/picks/visitors-{}, ", name);
            rewards += fmt::format("balance/picks/rewards-{}, ", name);
        }
        Global<Content>().AddText(
            "balance/picks/capsule-" + tag,
            fmt::format("type: CapsuleData\nunlockLevel: {}\ncapsuleMapPrefab: templates/capsules/capsule\n"
                        "observer: balance/triggers/capsules/Capsule1\n",
                        road.Capsule));
        Global<Content>().AddText(
            "balance/picks/road-" + tag,
            "type: BattleLevelsCollection\nitems: [levels/level-01, levels/level-02, levels/level-03, "
            "levels/level-04, levels/level-05, levels/level-06]\n");
        const std::string scene = fmt::format(
            "children:\n"
            "  CampaignData:\n"
            "    MainDataInstaller:\n"
            "      levels: {{type: BattleLevelsGroups, locations: [balance/picks/road-{0}, balance/picks/road-{0}]}}\n"
            "      rewards: {{items: [{1}]}}\n"
            "  Specials:\n"
            "    SpecialCharactersRoadInstaller: {{collections: [{2}], presentation: balance/specials/presentation}}\n"
            "    CryoCapsuleInstaller:\n"
            "      {{collection: {{items: [balance/picks/capsule-{0}]}}, location: {3}, data: "
            "balance/capsules/system}}\n",
            tag, rewards, visitors, location);
        Global<Content>().AddText("templates/picks/scene-" + tag, scene);
        try {
            Content::Load<Template>("templates/picks/scene-" + tag).CheckContent();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

private:
    int _count = 0;
};

TEST_F(RoadPicks, ASoundRoadPasses) {
    for (const int location : {1, 2}) EXPECT_EQ(Check(location, {}), "") << "location " << location;
}

// Each rule of the road's data, broken once on each location: the fault names the location, the level and the rule.
TEST_F(RoadPicks, APickThatWouldSwallowAFightOrARewardIsAFault) {
    struct Case {
        Road Broken;
        std::string Level;
        std::string Rule;
    };
    const std::vector<Case> cases{
        {{.Capsule = 6}, "level 6: the capsule", "the location's last level must be a battle"},
        {{.Parts = "[4, 6]"}, "level 6: a part of the quest", "the location's last level must be a battle"},
        {{.Rewards = {{2, "{rewards: {Caps: 100}, overrideType: Enemy}"}}},
         "level 2: the visitor",
         "its reward sets an enemy in its place"},
        {{.Rewards = {{3, "{rewards: {Caps: 100}, overrideType: Enemy}"}}},
         "level 3: the capsule",
         "its reward sets an enemy in its place"},
        {{.Rewards = {{4, "{rewards: {Caps: 100}, hasChestReward: true, chest: Epic}"}}},
         "level 4: a part",
         "its Epic chest would be lost"},
        {{.Rewards = {{3, "{rewards: {Caps: 100}, hasChestReward: true, chest: Common}"}}},
         "level 3: the capsule",
         "its Common chest would be lost"},
        {{.Rewards = {{5, "{rewards: {Caps: 100}, part: balance/estates/all/CLEAR_EXPEDITION_1}"}}},
         "level 5: a part",
         "its estate part CLEAR_EXPEDITION_1 would be lost"},
        {{.Rewards = {{4, "{rewards: {Caps: 100, Gems: 3, Wood: 0}}"}}}, "level 4: a part", "its 3 Gems would be lost"},
        {{.Rewards = {{3, "{rewards: {Caps: 100, Iron: 7}}"}}}, "level 3: the capsule", "its 7 Iron would be lost"},
        {{.Rewards = {{2, "{rewards: {Caps: 100}, enemy: Elite}"}}},
         "level 2: the visitor",
         "its Elite marker would be lost"},
        {{.Rewards = {{3, "{rewards: {Caps: 100}, enemy: Boss}"}}},
         "level 3: the capsule",
         "its Boss marker would be lost"},
    };
    for (const int location : {1, 2}) {
        for (const Case& each : cases) {
            EXPECT_THAT(Check(location, each.Broken),
                        AllOf(HasSubstr(fmt::format("location {}, {}", location, each.Level)), HasSubstr(each.Rule)))
                << "location " << location << ", " << each.Rule;
        }
    }
}

// The loader refuses a first part right after the visitor's own level, naming the visitor's file and the level.
TEST_F(RoadPicks, APartRightAfterItsVisitorIsAFault) {
    for (const int location : {1, 2})
        EXPECT_THAT(Check(location, {.Parts = "[3, 5]"}),
                    AllOf(HasSubstr(fmt::format("balance/picks/visitor-{}-{}", location, location)),
                          HasSubstr("the first part may not come right after the hero, at level 3")));
}

} // namespace
} // namespace greenhold
