/*
 * Sends particle swarms from a stub source to a counter on a canvas and checks where they fly,
 * what they report on arrival and what they leave behind. SetUp builds that counter, then Send
 * empties Reports and returns the swarm, whose callback appends to the same list. The caller's
 * unique_ptr governs the swarm's life: dropping it ends the flight. Swarms live as children of the
 * factory's owner, so its child count tells whether one is still in the air.
 */
#include "engine/assets/Content.h"
#include "engine/ui/Canvas.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

struct Giver : ISuppliesAddSource {
    bool IsSuppliesSourceUI() const override { return false; }
    Vec3 StartPosition() const override { return Place; }
    IAttractorFactoryStrategy* SpecificAnimationStrategy() const override { return Strategy; }

    Vec3 Place{2, 0, 3};
    IAttractorFactoryStrategy* Strategy = nullptr;
};

struct AttractorsTest : GameTest {
    void SetUp() override {
        Enter("Main");
        // It would send swarms of its own.
        Global<World>().FindObject("StoragesPanel", Inactive::Include)->SetActive(false);
        // On a canvas of another kind than the swarm's.
        Global<Content>().AddText("templates/purse", R"(
            Canvas: {}
            SupplyCollectorHandler: {supplyContainer: Purse, supplyType: Gems}
            children: {Purse: {Rect: {anchor: top-right, size: 100}}})");
        Purse = Instantiate(Content::Load<Template>("templates/purse")).Find("Purse");
    }

    SuppliesAttractorFactory& Factory() { return Get<SuppliesAttractorFactory>(); }
    std::unique_ptr<SuppliesAttractor> Send(int amount, SupplyType type = SupplyType::Caps) {
        Reports.clear();
        // The callback captures the fixture, so a swarm must not outlive the test that sent it.
        return Factory().PlayFromSource(Source, *Purse, amount, type, [this](int count) { Reports.push_back(count); });
    }
    Vec2 PixelOfOldest() {
        const auto& swarm = *Factory().Owner().GetInChildren<ParticleImage>();
        // Particle positions are local to the swarm's object, so they become world and then screen
        // coordinates here. A swarm with at least one live particle has to exist when this is
        // called.
        const Vec3 place = swarm.Owner().TransformPoint(Vec3(swarm.ParticlePositions().front(), 0));
        return Canvas::RootOf(swarm.Owner())->WorldToScreen(place);
    }

    Giver Source;
    Ref<Object> Purse;
    std::vector<int> Reports;
};

TEST_F(AttractorsTest, ASwarmFliesFromTheWorldToItsCounterAndReportsEachArrival) {
    // An amount of 0 still sends one report, 2 sends three and 100 only 31, so the number of
    // arrivals stops following the amount somewhere below 100.
    for (const auto& [amount, reports] : {std::pair(0, 1), {2, 3}, {100, 31}}) {
        const auto swarm = Send(amount);
        Play("wait 0.016");
        EXPECT_LT(glm::distance(PixelOfOldest(), Vec2(Camera::Main()->WorldToScreenPoint(Source.Place))), 30);
        Vec2 last;
        // Reports is checked before each read, so last keeps the oldest particle's place from the
        // frame before the first arrival. The 90 frames keep a swarm that never lands from hanging
        // the test.
        for (int frame = 0; frame < 90 && Reports.empty(); ++frame, Game().Step()) last = PixelOfOldest();
        if (amount == 0) EXPECT_LT(glm::distance(last, Vec2(Purse->Position())), 30);
        EXPECT_FALSE(swarm->IsCompleted());
        Play("wait 1.3");
        EXPECT_TRUE(swarm->IsCompleted());
        EXPECT_EQ(Reports.size(), reports);
        EXPECT_EQ(Reports.back(), reports);
    }
    EXPECT_FALSE(Send(1, SupplyType::Undefined));
    Play("expect log \"There are no attractors for Undefined\"");
}

TEST_F(AttractorsTest, ABurstReportsOnceAndADroppedSwarmNever) {
    BurstWithDirectionAttractorFactory burst(Factory());
    Source.Strategy = &burst;
    Source.Place = Factory().Owner().Position();
    auto swarm = Send(20);
    Play("wait 2");
    EXPECT_THAT(Reports, testing::IsEmpty());
    Play("wait 1.1");
    EXPECT_THAT(Reports, testing::ElementsAre(1));

    swarm = Send(20);
    // Dropped before any arrival, then given the same 3.1 seconds in which the first burst did
    // report.
    swarm.reset();
    Play("wait 3.1");
    EXPECT_THAT(Reports, testing::IsEmpty());
    EXPECT_EQ(Factory().Owner().ChildCount(), 0);
}

TEST_F(AttractorsTest, ACollectorAnswersGiversOfItsSupplyAndClearsUpAfterItself) {
    Storage& gems = Get<Storages>()[SupplyType::Gems];
    gems.PutImmediately(SupplyType::Gems, 5);
    gems.PutFromSource(Source, 0);
    EXPECT_EQ(Factory().Owner().ChildCount(), 0);
    gems.PutFromSource(Source, 5);
    EXPECT_EQ(Factory().Owner().ChildCount(), 1);
    Play("wait 2.1");
    EXPECT_EQ(Factory().Owner().ChildCount(), 0);

    gems.PutFromSource(Source, 5);
    // Hides the counter while its swarm is in flight; the swarm must go within 0.05 seconds, not
    // after the 2.1 it had above.
    Purse->Parent()->SetActive(false);
    Play("wait 0.05");
    EXPECT_EQ(Factory().Owner().ChildCount(), 0);
}

} // namespace
} // namespace greenhold
