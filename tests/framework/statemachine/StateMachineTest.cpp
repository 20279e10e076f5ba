/*
 * Checks how a state machine creates, enters, updates and leaves its states, by comparing a shared
 * journal with the exact call order expected. The tracked states append one line per lifecycle
 * call, so a missing, extra or misplaced call fails the comparison. The fixture empties the
 * journal before each test, and many tests empty it again after AddNode or Run so that only the
 * calls under test remain. Error paths are checked through captured log lines or exception
 * messages, together with the current and previous state they leave behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/BaseStateNode.h"
#include "framework/StateMachine.h"
#include "support/EngineFixture.h"

namespace Stunts {

// Every call of every state lands here, in order.
inline std::vector<std::string> journal;

class Tracked : public GameCore::BaseStateNode {
 public:
  // The base call comes first because it stores the machine that Machine() returns and that
  // JumpState later switches through.
  void OnCreate(GameCore::StateMachine* m) override {
    BaseStateNode::OnCreate(m);
    journal.push_back(Describe() + ".create");
  }
  void OnEnter() override {
    ++enters;
    journal.push_back(Describe() + ".enter");
  }
  void OnExit() override { journal.push_back(Describe() + ".exit"); }
  void OnUpdate() override { journal.push_back(Describe() + ".update"); }
  GameCore::StateMachine* Machine() const { return machine; }
  // Counts entries on this one object, so a value of 2 after leaving and returning proves the
  // machine kept the instance instead of building a new one.
  int enters = 0;
};

class IdleState : public Tracked {};
class JumpState : public Tracked {
 public:
  // Switches away mid-update and keeps going on this object.
  void OnUpdate() override {
    journal.push_back("jump.before");
    // The switch runs inside this call, and the next line still executes on the state just left.
    // The machine therefore has to keep a left state alive.
    machine->ChangeState<IdleState>();
    journal.push_back("jump.after");
  }
};

// A state that skips the base class.
class RawState : public GameCore::IStateNode {
 public:
  std::string Describe() const override { return "raw"; }
  void OnCreate(GameCore::StateMachine*) override {}
  void OnEnter() override {}
  void OnUpdate() override {}
  void OnExit() override {}
};

}  // namespace Stunts

namespace {

using namespace GameCore;
using Stunts::IdleState;
using Stunts::journal;
using Stunts::JumpState;

class StateMachineTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is a global that outlives each test, so entries from an earlier test would break
    // the exact comparisons.
    journal.clear();
    owner = Engine::GameObject::Create("Owner");
  }
  Engine::GameObject* owner = nullptr;
};

TEST_F(StateMachineTest, StatesAreNamedByTheirFullClassName) {
  StateMachine m(owner);
  EXPECT_EQ(m.Owner(), owner);
  IdleState* idle = m.AddNode<IdleState>();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->Machine(), &m);
  EXPECT_EQ(idle->Describe(), "IdleState状态");
  EXPECT_EQ(m.CurrentNodeDescribe(), "");
  EXPECT_EQ(m.CurrentNode(), nullptr);

  m.Run("Stunts.IdleState");
  EXPECT_EQ(m.CurrentNode(), idle);
  // Run makes the started state its own predecessor: previous and current are the same node until
  // the first change.
  EXPECT_EQ(m.previousNode(), idle);
  EXPECT_EQ(m.CurrentNodeDescribe(), "IdleState状态");
  EXPECT_EQ(journal, (std::vector<std::string>{"IdleState状态.create", "IdleState状态.enter"}));
}

TEST_F(StateMachineTest, StatesWithoutTheBaseClassWorkToo) {
  StateMachine m(owner);
  m.AddNode<Stunts::RawState>();
  m.Run<Stunts::RawState>();
  EXPECT_EQ(m.CurrentNodeDescribe(), "raw");
}

TEST_F(StateMachineTest, UpdateRunsOnlyTheCurrentState) {
  StateMachine m(owner);
  m.Update();  // nothing current yet
  EXPECT_TRUE(journal.empty());
  m.AddNode<IdleState>();
  m.AddNode<Stunts::RawState>();
  m.Run<IdleState>();
  // Drops the create and enter entries, leaving just the two updates to compare.
  journal.clear();
  m.Update();
  m.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"IdleState状态.update", "IdleState状态.update"}));
}

TEST_F(StateMachineTest, ChangeStateExitsThenEntersAndRemembersThePreviousState) {
  StateMachine m(owner);
  IdleState* idle = m.AddNode<IdleState>();
  JumpState* jump = m.AddNode<JumpState>();
  m.Run<IdleState>();
  journal.clear();
  m.ChangeState<JumpState>();
  EXPECT_EQ(m.CurrentNode(), jump);
  EXPECT_EQ(m.previousNode(), idle);
  m.ChangeState<IdleState>();
  // The same object comes back, with what it kept.
  EXPECT_EQ(m.CurrentNode(), idle);
  // One entry came from Run and one from the switch back.
  EXPECT_EQ(idle->enters, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"IdleState状态.exit", "JumpState状态.enter", "JumpState状态.exit",
                                               "IdleState状态.enter"}));
}

TEST_F(StateMachineTest, ChangeStateToTheCurrentStateLeavesAndReentersIt) {
  StateMachine m(owner);
  IdleState* idle = m.AddNode<IdleState>();
  m.Run<IdleState>();
  journal.clear();
  // Naming the current state is not a no-op: it gets a full exit and enter, and becomes its own
  // predecessor.
  m.ChangeState<IdleState>();
  EXPECT_EQ(journal, (std::vector<std::string>{"IdleState状态.exit", "IdleState状态.enter"}));
  EXPECT_EQ(m.CurrentNode(), idle);
  EXPECT_EQ(m.previousNode(), idle);
}

TEST_F(StateMachineTest, ASwitchFromInsideUpdateHappensAtOnce) {
  StateMachine m(owner);
  m.AddNode<IdleState>();
  m.AddNode<JumpState>();
  m.Run<JumpState>();
  journal.clear();
  m.Update();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"jump.before", "JumpState状态.exit", "IdleState状态.enter", "jump.after"}));
  EXPECT_EQ(m.CurrentNodeDescribe(), "IdleState状态");
}

TEST_F(StateMachineTest, ChangeStateToAnUnknownNameLogsAndKeepsTheCurrentState) {
  StateMachine m(owner);
  IdleState* idle = m.AddNode<IdleState>();
  m.AddNode<JumpState>();
  m.Run<IdleState>();
  // Moves on from IdleState so that current and previous differ. Right after Run they are equal,
  // and a failed change that overwrote one with the other would go unnoticed.
  m.ChangeState<JumpState>();
  journal.clear();
  TestSupport::LogCapture logs;
  m.ChangeState("Stunts.FlyState");
  // The template form looks up the class's full dotted name, so the log shows Stunts.RawState just
  // as if the string had been passed.
  m.ChangeState<Stunts::RawState>();  // a class that was never added
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(m.CurrentNodeDescribe(), "JumpState状态");
  EXPECT_EQ(m.previousNode(), idle);
  EXPECT_EQ(logs.lines, (std::vector<std::string>{"切换到状态Stunts.FlyState失败，当前状态机中不存在该状态",
                                                  "切换到状态Stunts.RawState失败，当前状态机中不存在该状态"}));
  EXPECT_EQ(logs.types[0], Engine::LogType::Error);
}

TEST_F(StateMachineTest, ASecondStateOfTheSameClassIsDroppedUncreated) {
  StateMachine m(owner);
  IdleState* first = m.AddNode<IdleState>();
  journal.clear();
  TestSupport::LogCapture logs;
  // The duplicate is reported by a null result and a log line, not by an exception, and the first
  // instance stays registered.
  EXPECT_EQ(m.AddNode<IdleState>(), nullptr);
  EXPECT_TRUE(journal.empty());  // the second one's OnCreate never ran
  EXPECT_EQ(logs.lines, (std::vector<std::string>{"状态类型Stunts.IdleState已经存在,添加失败"}));
  m.Run<IdleState>();
  EXPECT_EQ(m.CurrentNode(), first);
}

TEST_F(StateMachineTest, BadArgumentsThrowWithTheirMessages) {
  StateMachine m(owner);
  m.AddNode<IdleState>();
  // A try block is used because the message matters as well as the type. ADD_FAILURE is reached
  // only if nothing was thrown, and an exception of another type escapes the catch and fails the
  // test.
  try {
    m.AddNode(nullptr);
    ADD_FAILURE() << "a null state was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "添加空状态节点,请检查");
  }
  try {
    m.ChangeState("");
    ADD_FAILURE() << "an empty name was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "参数为空，请检查");
  }
}

TEST_F(StateMachineTest, RunningAnUnknownNameThrowsAndLeavesNoCurrentState) {
  StateMachine m(owner);
  m.AddNode<IdleState>();
  m.Run<IdleState>();
  journal.clear();
  try {
    m.Run("IdleState");  // the short name is not the key
    ADD_FAILURE() << "an unknown state ran";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "切换状态节点IdleState错误,请检查");
  }
  // Unlike a failed ChangeState, a failed Run forgets the state that was running. It does so
  // without calling OnExit, as the empty journal shows.
  EXPECT_EQ(m.CurrentNode(), nullptr);
  EXPECT_EQ(m.previousNode(), nullptr);
  EXPECT_EQ(m.CurrentNodeDescribe(), "");
  EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, ChangeStateBeforeRunEntersWithoutLeavingAnything) {
  StateMachine m(owner);
  IdleState* idle = m.AddNode<IdleState>();
  journal.clear();
  m.ChangeState<IdleState>();
  EXPECT_EQ(m.CurrentNode(), idle);
  // There was no state to leave, so previous stays null, whereas Run would have set it to the
  // started state.
  EXPECT_EQ(m.previousNode(), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"IdleState状态.enter"}));
}

}  // namespace
