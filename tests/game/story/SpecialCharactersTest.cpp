/*
 * Checks how special visitors and their collectable parts are laid out over the campaign's levels.
 * The fixture registers two visitors and their collection as text, then builds a storage over
 * them, which the tests ask about single levels. A visitor's stretch runs from the level where the
 * hero is met to the level of the last part, and the queries differ in whether they count the part
 * on the level itself. The last test loads faulty data and expects it to be refused.
 */
#include "game/story/SpecialCharacters.h"

#include "engine/assets/Content.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

// A mechanic met at level 4 whose keys come at levels 6, 9 and 12, and a second visitor further on.
class SpecialCharactersTest : public EngineTest {
protected:
    SpecialCharactersTest() {
        Global<Content>().AddText("balance/test/mechanic", R"(
type: SpecialCharacterData
unlockHeroLevel: 4
indicatorType: Keys
partDescriptionKey: test_keys
unlockPartsLevels: [6, 9, 12])");
        Global<Content>().AddText("balance/test/trader", R"(
type: SpecialCharacterData
unlockHeroLevel: 14
indicatorType: Coupon
unlockPartsLevels: [16])");
        Global<Content>().AddText("balance/test/visitors", R"(
type: SpecialCharactersDataCollection
items: [balance/test/mechanic, balance/test/trader])");
        // The storage is built only now because the collection it reads must be registered first;
        // that is why the field is optional.
        _storage.emplace(Content::Load<SpecialCharactersDataCollection>("balance/test/visitors"));
        _storage->Initialize();
    }

    std::optional<SpecialCharactersDataStorage> _storage;
};

TEST_F(SpecialCharactersTest, TheQuestButtonCountsThePartsPassedBeforeTheLevelToPlay) {
    struct Case {
        int Level;
        std::optional<std::pair<int, int>> Progress;
    };
    // Only parts below the level count: level 7 has passed 6, giving 1 of 3, and level 12 has
    // passed 6 and 9, giving 2 of 3. Level 4 has no quest, since the hero is only met there, and
    // 13 falls between the two visitors. At 16 the trader's single part is still to come, giving 0
    // of 1.
    for (const Case& c : {Case{4, {}}, {5, {{0, 3}}}, {7, {{1, 3}}}, {12, {{2, 3}}}, {13, {}}, {16, {{0, 1}}}}) {
        const auto quest = _storage->GetActiveQuestData(c.Level);
        ASSERT_EQ(quest.has_value(), c.Progress.has_value()) << "level " << c.Level;
        // Levels without a quest end here, before either optional is read.
        if (!quest) continue;
        EXPECT_EQ(std::pair(quest->Progress.Min, quest->Progress.Max), *c.Progress) << "level " << c.Level;
        EXPECT_EQ(quest->IconType, c.Level < 13 ? SpecialPartType::Keys : SpecialPartType::Coupon);
    }
}

TEST_F(SpecialCharactersTest, ThePanelOfALevelCountsItsOwnPartAsCollected) {
    struct Case {
        int Level;
        int Collected;
        bool Activated;
    };
    // Here the part on the level itself is included: level 9 gives 2 of 3, where the quest button
    // would count only the one at 6. Activation belongs to level 4 alone, where the hero is met.
    for (const Case& c : {Case{4, 0, true}, {6, 1, false}, {9, 2, false}, {12, 3, false}}) {
        const auto model = _storage->GetModel(c.Level);
        ASSERT_TRUE(model) << "level " << c.Level;
        EXPECT_EQ(model->Progress.Min, c.Collected);
        EXPECT_EQ(model->Progress.Max, 3);
        EXPECT_EQ(model->QuestActivated, c.Activated);
        EXPECT_EQ(model->IsComplete(), c.Level == 12);
    }
    // Levels between the parts belong to the quest's stretch, but bring no panel.
    EXPECT_FALSE(_storage->GetModel(5));
    EXPECT_FALSE(_storage->GetModel(13));
}

TEST_F(SpecialCharactersTest, TheRoadFindsTheNextPartAndPlacesPartsOnlyOnceTheHeroIsMet) {
    // The result is a zero-based step. From level 5 the next part is at 6, hence 5; from level 9
    // the part on that very level counts, hence 8. Levels outside a visitor's stretch, such as 3
    // and 13, give 1.
    EXPECT_EQ(_storage->GetNextPartIndex(5), 5);
    EXPECT_EQ(_storage->GetNextPartIndex(9), 8);
    EXPECT_EQ(_storage->GetNextPartIndex(3), 1);
    EXPECT_EQ(_storage->GetNextPartIndex(13), 1);

    // The first argument is the level reached and the second is the step on the road. Step 6 holds
    // a part but stays empty until the hero is met at 4, while the hero's own step may show
    // beforehand. Step 7 holds nothing.
    EXPECT_TRUE(_storage->CanPlaceSpecial(5, 6));
    EXPECT_FALSE(_storage->CanPlaceSpecial(3, 6));
    EXPECT_TRUE(_storage->CanPlaceSpecial(3, 4));
    EXPECT_FALSE(_storage->CanPlaceSpecial(10, 7));

    EXPECT_TRUE(_storage->HasSpecialCharacter(9));
    // Level 10 carries no hero or part of its own, yet it still lies in the mechanic's stretch, so
    // the lookup below finds him.
    EXPECT_FALSE(_storage->HasSpecialCharacter(10));
    EXPECT_EQ(_storage->GetSpecialCharacter(10), &Content::Load<SpecialCharacterData>("balance/test/mechanic"));
    EXPECT_EQ(_storage->GetSpecialCharacter(13), nullptr);
}

using SpecialCharactersData = EngineTest;

TEST_F(SpecialCharactersData, ACollectionRefusesALevelThatTwoVisitorsClaim) {
    Global<Content>().AddText("balance/test/first", R"(
type: SpecialCharacterData
unlockHeroLevel: 4
indicatorType: Keys
unlockPartsLevels: [6])");
    Global<Content>().AddText("balance/test/second", R"(
type: SpecialCharacterData
unlockHeroLevel: 6
indicatorType: Hat
unlockPartsLevels: [8])");
    Global<Content>().AddText("balance/test/clash", R"(
type: SpecialCharactersDataCollection
items: [balance/test/first, balance/test/second])");
    // The second visitor's hero comes at level 6, where the first already has a part. Each is
    // valid alone, so the error arises only when the collection loads them together.
    EXPECT_THROW(Content::Load<SpecialCharactersDataCollection>("balance/test/clash"), Error);

    // Parts out of order, or one on the step right after the hero's, are refused too.
    Global<Content>().AddText("balance/test/backwards", R"(
type: SpecialCharacterData
unlockHeroLevel: 4
indicatorType: Keys
unlockPartsLevels: [9, 6])");
    EXPECT_THROW(Content::Load<SpecialCharacterData>("balance/test/backwards"), Error);
    Global<Content>().AddText("balance/test/crowded", R"(
type: SpecialCharacterData
unlockHeroLevel: 4
indicatorType: Keys
unlockPartsLevels: [5, 9])");
    // The hero comes at level 4, so a first part at 5 leaves no free step between them.
    EXPECT_THROW(Content::Load<SpecialCharacterData>("balance/test/crowded"), Error);
}

} // namespace
} // namespace greenhold
