/*
 * Loads a settlement scene, gathers the ground positions of what is drawn under its logistics and
 * of its town's building places, and measures the traders' standing points against both. The tests
 * differ in the scene they enter. The shared check reads whichever scene is active, so a test has
 * to enter its scene before calling it.
 */
#include "engine/render/Renderer.h"
#include "support/GameTest.h"

namespace greenhold::settlement::traders {
namespace {

// Where the traders walk in and stand, where their figures wait and where Riruded stands: in each settlement clear of
// its trees, piles and rocks, and of the places where its town will stand.
class TradersGroundTest : public GameTest {
protected:
    // Distances run between object origins, so a wide model counts by its origin and not by its
    // edge.
    void ExpectClearGround() {
        Object& root = Global<World>().ActiveScene().Root();
        std::vector<std::pair<std::string, Vec2>> things;
        if (Object* logistics = root.Find("Logistics"))
            for (Renderer* renderer : logistics->GetAllInChildren<Renderer>())
                things.emplace_back(renderer->Owner().Path(), Flat(renderer->Owner()));
        std::vector<std::pair<std::string, Vec2>> places;
        if (Object* town = Global<World>().FindObject("Construction/Town", Inactive::Include))
            for (Object* place : town->Children()) places.emplace_back(place->Name(), Flat(*place));
        // An empty list would let the loops below pass with nothing measured, so a renamed root
        // fails here.
        ASSERT_FALSE(things.empty());
        ASSERT_FALSE(places.empty());

        for (const char* stand :
             {"Traders/West", "Traders/East", "Traders/North", "Traders/ByTheFire", "Traders/ByTheTents",
              "Figures/Paul", "Figures/Chack", "Figures/Treshy", "Figures/Piter", "Figures/Clint", "Traders/Riruded"}) {
            Object* at = Global<World>().FindObject(stand, Inactive::Include);
            ASSERT_TRUE(at) << stand;
            for (const auto& [name, thing] : things)
                EXPECT_GE(glm::distance(thing, Flat(*at)), 2.5f) << stand << " stands in " << name;
            for (const auto& [name, place] : places)
                EXPECT_GE(glm::distance(place, Flat(*at)), 3.f) << stand << " stands on the place of " << name;
        }
    }
    // Height is dropped, so a point on a slope is not counted as farther away than it is.
    static Vec2 Flat(const Object& object) { return {object.Position().x, object.Position().z}; }
};

TEST_F(TradersGroundTest, TheValleysTradersStandOnClearGround) {
    Enter("Main");
    ExpectClearGround();
}

TEST_F(TradersGroundTest, ThePasssTradersStandOnClearGround) {
    StartFrom("campaign-pass");
    Enter("Level_2");
    ExpectClearGround();
}

} // namespace
} // namespace greenhold::settlement::traders
