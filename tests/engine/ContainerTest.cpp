/*
 * Tests dependency injection, first with bare containers and then in a scene whose context is run
 * by hand. The small services write into a shared Diary, so the order of its lines shows the order
 * of waking, initialising and disposing. The scene tests make their bindings first and then call
 * Run.
 */
#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/di/InitializableManager.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Containers = EngineTest;

struct Diary {
    std::vector<std::string> Lines;
};
// Never bound; taken by pointer, it arrives as null instead of failing the resolve.
struct Absent;
struct Hen;

struct Egg : Service {
    // Runs after construction, which lets a Hen be built from an Egg that itself needs the Hen.
    void Inject(Hen& hen) { Mother = &hen; }
    Hen* Mother = nullptr;
};

struct Hen : Service {
    // With age 3, no Absent and the parent's one Diary, Sum is 3 + 1 + 1 = 5.
    Hen(int age, Egg& egg, const Absent* absent, All<Diary> diaries) : Sum(age + !absent + diaries.size()), Laid(egg) {}
    std::size_t Sum;
    Egg& Laid;
};

struct Farm {
    explicit Farm(Hen&) {}
};

template <int N>
struct Chore : Service, IInitializable, IDisposable {
    explicit Chore(Diary& diary) : Notes(diary) {}
    void Initialize() override { Notes.Lines.push_back(std::to_string(N)); }
    void Dispose() override { Notes.Lines.push_back(std::to_string(-N)); }
    Diary& Notes;
};

struct Slow : Service, IAsyncInitializable {
    Slow(bool fails, Diary& diary) : Fails(fails), Notes(diary) {}
    Task<> AsyncInitialize() override {
        // Writes or throws only after three frames, which tells the items that wait for it from
        // those that do not.
        co_await Frames(3);
        if (Fails) throw Error("broke");
        Notes.Lines.push_back("slow");
    }
    bool Fails;
    Diary& Notes;
};

struct Scribe : Component {
    void Inject(Diary& diary) { Notes = &diary; }
    // Dereferences Notes, so injection has to come before waking.
    void OnCreate() override { Notes->Lines.push_back("awake"); }
    Diary* Notes = nullptr;

    DESCRIBE(Scribe, (Component));
};
REGISTER(Scribe);

TEST_F(Containers, ConstructorsAreInjectedAndCyclesCloseThroughMethods) {
    Diary diary;
    Container parent;
    parent.BindInstance(diary);
    Container container(&parent);
    container.Bind<Hen>(3);
    container.Bind<Egg>();
    const Hen& hen = container.Resolve<Hen>();
    EXPECT_EQ(hen.Sum, 5u);
    EXPECT_EQ(hen.Laid.Mother, &hen);
}

TEST_F(Containers, AMissingBindingNamesTheChain) {
    Container container;
    container.Bind<Farm>();
    container.Bind<Hen>(3);
    EXPECT_THAT([&] { container.Resolve<Farm>(); }, ThrowsMessage<Error>("Egg is not bound; asked for by Farm > Hen"));
}

class Contexts : public EngineTest {
protected:
    Contexts() {
        // autoRun is off so that a test can bind its services before it calls Run.
        Global<Content>().AddText("scenes/Test",
                                  "children: {Context: {Context: {autoRun: false}}, Desk: {Scribe: {}}}");
        Loaded = Global<World>().LoadSceneNow("Test");
        Services().BindInstance(Notes);
    }
    // Unloading here, while Notes still exists, lets the chores write to it as they are disposed.
    ~Contexts() override { Global<World>().UnloadAllNow(); }

    Container& Services() { return Loaded->GetContext()->GetContainer(); }
    bool HasInitialized() { return Services().Resolve<InitializableManager>().HasInitialized(); }

    Diary Notes;
    Ref<Scene> Loaded;
};

TEST_F(Contexts, ASceneWakesInjectedInitialisesByPriorityAndIsDisposedBackwards) {
    Services().Bind<Chore<4>>().WithOrder(IntMax);
    Services().Bind<Chore<3>>();
    Services().BindInitializationAfter<Chore<3>, Slow>();
    Services().Bind<Chore<2>>();
    Services().Bind<Chore<1>>().WithOrder(IntMin);
    Services().Bind<Slow>(false);
    Step();
    Loaded->GetContext()->Run();
    // Chore<3> waits for Slow, and Chore<4> has the last order, so neither has run yet.
    EXPECT_THAT(Notes.Lines, ElementsAre("awake", "1", "2"));
    Step(4);
    EXPECT_TRUE(HasInitialized());
    Global<World>().UnloadScene(Loaded);
    Step();
    // Disposal reverses the order and then the binding, not the actual run: by order and binding
    // the chores are 1, 3, 2, 4, which backwards gives -4, -2, -3, -1.
    EXPECT_THAT(Notes.Lines, ElementsAre("awake", "1", "2", "slow", "3", "4", "-4", "-2", "-3", "-1"));
    EXPECT_FALSE(Loaded);
}

TEST_F(Contexts, AWaitingItemWithNothingAboveItStillRuns) {
    Services().Bind<Chore<1>>();
    Services().BindInitializationAfter<Chore<1>, Chore<2>>();
    Services().Bind<Chore<2>>();
    Loaded->GetContext()->Run();
    Step();
    EXPECT_THAT(Notes.Lines, ElementsAre("awake", "2", "1"));
}

TEST_F(Contexts, AFailedAsynchronousItemDoesNotHangTheRun) {
    Services().Bind<Slow>(true);
    Services().Bind<Chore<1>>();
    Services().BindInitializationAfter<Chore<1>, Slow>();
    Services().Bind<Chore<2>>().WithOrder(5);
    Loaded->GetContext()->Run();
    Step(6);
    EXPECT_TRUE(HasInitialized());
    // Chore<1> depends on the failed Slow and is skipped, while Chore<2>, which merely comes
    // later, still runs.
    EXPECT_THAT(Notes.Lines, ElementsAre("awake", "2"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("with type 'Slow'"), HasSubstr("Chore<1> is left out")));
}

TEST_F(Contexts, ADependencyOfHigherPriorityIsRefused) {
    Services().Bind<Chore<1>>();
    Services().BindInitializationAfter<Chore<1>, Slow>();
    // Order 1 would put Slow after the chore that waits for it, so Run throws.
    Services().Bind<Slow>(false).WithOrder(1);
    EXPECT_THAT([&] { Loaded->GetContext()->Run(); }, ThrowsMessage<Error>(HasSubstr("Dependency priority must be")));
}

TEST_F(Contexts, AnObjectsOwnContextSeesItsScenes) {
    Loaded->GetContext()->Run();
    Object& character = Spawn("{active: false, Context: {autoRun: false}, Scribe: {}}");
    EXPECT_EQ(character.Require<Scribe>().Notes, nullptr);
    character.Require<Context>().GetContainer().Bind<Chore<1>>();
    character.Require<Context>().Run();
    character.SetActive(true);
    Destroy(character);
    Step();
    // The first awake is the desk's, the second the character's, whose context finds the Diary in
    // the scene's container.
    EXPECT_THAT(Notes.Lines, ElementsAre("awake", "awake", "1", "-1"));
}

} // namespace
} // namespace greenhold
