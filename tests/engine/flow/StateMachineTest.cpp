/*
 * Checks the order in which a state machine enters, ticks, leaves and replaces its states. The
 * states write each call into a shared journal, which a test then compares line by line, so a
 * missing, extra or misplaced call shows. Two builds the pair of states that the machines take
 * over. The states keep only a reference to the journal, so each test declares it before the
 * machine.
 */
#include <optional>

#include <gmock/gmock.h>

#include "engine/base/Error.h"
#include "engine/flow/StateMachine.h"

namespace greenhold {
namespace {

using Journal = std::vector<std::string>;

// Writes down what happens to it, and can be told to act inside its own calls.
class Noted : public StateMachineState {
public:
    Noted(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

    // The type is the state that was asked for, not the one left behind: switching to Running
    // writes "run enter Running". It is empty when a state is entered as the first of a new
    // machine or of a replaced set.
    void Enter(std::optional<TypeId> type) override {
        _journal.push_back(_name + " enter " + (type ? type->Name() : "none"));
    }
    void Exit(TypeId to) override { _journal.push_back(_name + " exit to " + to.Name()); }
    void Tick() override {
        _journal.push_back(_name + " tick");
        if (OnTick) OnTick();
        // Read after the machine may have let go of this state.
        _journal.push_back(_name + " still " + _name);
    }

    // Runs between the two lines that Tick writes, which lets a test change the machine from
    // inside a state's own call.
    std::function<void()> OnTick;

private:
    std::string _name;
    Journal& _journal;
};

// States are looked up by type, so each needs a class of its own even though the behaviour is the
// same.
struct Idle : Noted {
    using Noted::Noted;
};
struct Running : Noted {
    using Noted::Noted;
};

StateMachine::States Two(Journal& journal) {
    StateMachine::States states;
    states[TypeId::Of<Idle>()] = std::make_unique<Idle>("idle", journal);
    states[TypeId::Of<Running>()] = std::make_unique<Running>("run", journal);
    return states;
}

TEST(StateMachineTest, EntersExitsAndSwitchesAsAsked) {
    Journal journal;
    StateMachine empty(Two(journal));
    // Without a current state a tick writes nothing, and the first switch has nothing to exit.
    empty.Tick();
    empty.SwitchTo<Running>();
    EXPECT_THAT(journal, testing::ElementsAre("run enter Running"));

    journal.clear();
    StateMachine machine(Two(journal), TypeId::Of<Idle>());
    // Switching to the state it is already in still leaves and enters it again.
    machine.SwitchTo<Idle>();
    // Clear exits the state without entering another, and the type given here is what Exit
    // receives. The tick that follows finds no state to run.
    machine.Clear(TypeId::Of<Idle>());
    machine.Tick();
    EXPECT_THAT(journal,
                testing::ElementsAre("idle enter none", "idle exit to Idle", "idle enter Idle", "idle exit to Idle"));
    EXPECT_EQ(machine.CurrentState(), nullptr);
}

TEST(StateMachineTest, AnUnknownStateIsRefusedBeforeTheOldOneIsLeft) {
    struct Stranger : StateMachineState {};
    Journal journal;
    StateMachine machine(Two(journal), TypeId::Of<Idle>());
    // The lookup has to fail before Exit is called. Otherwise the journal would hold an "idle
    // exit" here and the machine would be left without a state.
    EXPECT_THROW(machine.SwitchTo<Stranger>(), Error);
    EXPECT_THROW(machine.Get<Stranger>(), Error);
    EXPECT_TRUE(machine.IsIn<Idle>());
    EXPECT_EQ(machine.CurrentState(), &machine.Get<Idle>());
    // Still whole: it ticks the old state and switches on the next request as if none had failed.
    machine.Tick();
    machine.SwitchTo<Running>();
    EXPECT_THAT(journal, testing::ElementsAre("idle enter none", "idle tick", "idle still idle", "idle exit to Running",
                                              "run enter Running"));
}

TEST(StateMachineTest, AStateReplacedInItsOwnTickLivesToTheEndOfIt) {
    Journal journal;
    StateMachine machine(Two(journal), TypeId::Of<Idle>());
    // The set that owns the running state, and this callback with it, is replaced in the middle of
    // its tick. "idle still idle" comes after "run enter none", so the old state must outlive the
    // replacement until its Tick returns. It gets no Exit call.
    machine.Get<Idle>().OnTick = [&] { machine.ReplaceStates(Two(journal), TypeId::Of<Running>()); };
    machine.Tick();
    machine.Tick();
    EXPECT_THAT(journal, testing::ElementsAre("idle enter none", "idle tick", "run enter none", "idle still idle",
                                              "run tick", "run still run"));
}

TEST(StateMachineTest, TheFirstConditionThatFiresWins) {
    struct Answer : ChangeStateCondition {
        Answer(bool answer, int& asked) : _answer(answer), _asked(asked) {}
        // The comma counts the question first and then gives the answer.
        bool TryChangeState() override { return ++_asked, _answer; }
        bool _answer;
        int& _asked;
    };
    Journal journal;
    Idle state("idle", journal);
    int asked = 0;
    // A state without conditions never asks to change.
    EXPECT_FALSE(state.TryChangeState());
    for (bool answer : {false, true, true})
        state.ChangeStateConditions.push_back(std::make_unique<Answer>(answer, asked));
    EXPECT_TRUE(state.TryChangeState());
    // The first condition declines and the second accepts, so the third is not asked.
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace greenhold
