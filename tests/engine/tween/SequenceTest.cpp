/*
 * Checks that a Sequence places tweens, intervals and callbacks on one timeline and plays them in
 * time order. Each test builds a sequence, advances the engine with Frames, and compares positions
 * and the recorded callback names with values worked out from the elapsed time. A frame is 1/60 s
 * unless a test passes another length, so 30 frames make 0.5 s. Entries have to be added before
 * the sequence starts, in the frame in which their tweens were made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Absorbs the rounding that builds up when many frame times are added.
constexpr float kTol = 1e-4f;

class SequenceTest : public TestSupport::EngineTest {
 protected:
  static Transform* Node(const char* name = "Node") { return GameObject::Create(name)->transform(); }
  std::vector<std::string> calls;
  // The returned function holds a copy of the name but points to this fixture, so it must not be
  // called after the test ends.
  std::function<void()> Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnother) {
  Transform* t = Node();
  int completed = 0;
  Sequence& s = Tweens::NewSequence();
  s.Append(Tweens::MoveX(t, 1, 0.5f)).Append(Tweens::MoveY(t, 1, 0.5f)).OnComplete([&] { ++completed; });
  Frames(30);
  EXPECT_NEAR(t->position().x, 1, kTol);
  EXPECT_NEAR(t->position().y, 0, kTol);
  Frames(15);
  // Half-way through the second tween the default ease gives 1 - 0.5 * 0.5 = 0.75, where a linear
  // one would give 0.5.
  EXPECT_NEAR(t->position().y, 0.75f, kTol);  // each tween keeps its own ease
  EXPECT_EQ(completed, 0);
  Frames(15);
  EXPECT_NEAR(t->position().y, 1, kTol);
  EXPECT_EQ(completed, 1);
  // Runs on past the end to show that completion is reported a single time.
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(SequenceTest, ALaterTweenOnTheSameValueStartsWhereTheEarlierEnded) {
  Transform* t = Node();
  Tweens::NewSequence()
      .Append(Tweens::MoveX(t, 1, 0.5f))
      .Append(Tweens::MoveX(t, 3, 0.5f).SetEase(Ease::Linear));
  Frames(45);
  // At 0.75 s the second tween is half-way from 1 to 3, which is 2. Had it taken its start when it
  // was made, at 0, this would be 1.5.
  EXPECT_NEAR(t->position().x, 2, kTol);
  Frames(15);
  EXPECT_NEAR(t->position().x, 3, kTol);
}

TEST_F(SequenceTest, JoinRunsWithTheEntryBeforeAndInsertAtItsTime) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  Transform* c = Node("C");
  Tweens::NewSequence()
      .Append(Tweens::MoveX(a, 4, 0.5f))
      .Join(Tweens::MoveX(b, 4, 0.5f))
      .Insert(0.25f, Tweens::MoveX(c, 4, 0.5f));
  // At 0.25 s the first two are half-way, so the default ease puts them at 4 * 0.75 = 3, and the
  // inserted one is just about to start. It ends at 0.25 + 0.5 = 0.75 s, which is frame 45.
  Frames(15);
  EXPECT_NEAR(a->position().x, 3, kTol);
  EXPECT_NEAR(b->position().x, 3, kTol);
  EXPECT_NEAR(c->position().x, 0, kTol);
  Frames(30);
  EXPECT_NEAR(a->position().x, 4, kTol);
  EXPECT_NEAR(c->position().x, 4, kTol);
}

TEST_F(SequenceTest, IntervalsAndDelaysTakeTheirPlaceInTheTimeline) {
  Transform* t = Node();
  Tweens::NewSequence()
      .AppendInterval(0.5f)
      .Append(Tweens::MoveX(t, 4, 0.5f).SetDelay(0.25f))
      .AppendCallback(Note("end"));
  // 44 frames are about 0.733 s, just short of the 0.75 s that the interval and the delay take
  // together.
  Frames(44);
  EXPECT_FLOAT_EQ(t->position().x, 0);
  Frames(16);  // 1 s in: 0.5 s interval, 0.25 s delay, then half of the move
  EXPECT_NEAR(t->position().x, 3, kTol);
  Frames(15);
  EXPECT_NEAR(t->position().x, 4, kTol);
  EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, CallbacksAndNestedCallbacksKeepTimeOrderEvenInOneBigFrame) {
  // The short frame spreads the 0.2 s timeline over many updates, while the long one of 1/3 s
  // jumps over all of it in a single update. The order of callbacks must be the same.
  for (float frame : {1.0f / 60.0f, 1.0f / 3.0f}) {
    SCOPED_TRACE(frame);
    Runtime::Reset();
    // The second pass would otherwise append to the names recorded by the first.
    calls.clear();
    Transform* t = Node();
    Tweens::NewSequence()
        .AppendCallback(Note("begin"))
        .Append(Tweens::MoveX(t, 1, 0.1f).OnStart(Note("A.start")).OnComplete(Note("A.complete")))
        .AppendCallback(Note("middle"))
        .Append(Tweens::MoveY(t, 1, 0.1f).OnStart(Note("B.start")).OnComplete(Note("B.complete")))
        .InsertCallback(0.05f, Note("inside A"))
        .OnStart(Note("start"))
        .OnComplete(Note("complete"));
    Frames(frame > 0.1f ? 1 : 20, frame);
    // "inside A" was added last but sits at 0.05 s, within the first tween's 0 to 0.1 s, so time
    // decides its place and not the order of the calls. The sequence's own start and completion
    // enclose everything else.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "begin", "A.start", "inside A", "A.complete", "middle",
                                               "B.start", "B.complete", "complete"}));
  }
}

TEST_F(SequenceTest, PrependPutsATweenBeforeEverything) {
  Transform* t = Node();
  Sequence& s = Tweens::NewSequence();
  s.Append(Tweens::MoveY(t, 1, 0.5f));
  s.AppendCallback(Note("after Y"));
  s.Prepend(Tweens::MoveX(t, 1, 0.5f));
  // Prepending moves the existing entries back by 0.5 s: the Y move now runs from 0.5 to 1 s and
  // its callback waits at 1 s.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Frames(30);
  EXPECT_NEAR(t->position().x, 1, kTol);
  EXPECT_NEAR(t->position().y, 0, kTol);
  EXPECT_TRUE(calls.empty());
  Frames(30);
  EXPECT_NEAR(t->position().y, 1, kTol);
  EXPECT_EQ(calls, (std::vector<std::string>{"after Y"}));
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartCallbacksIncluded) {
  Transform* t = Node();
  int completed = 0;
  Tweens::NewSequence()
      .Append(Tweens::MoveX(t, 2, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(Note("lap"))
      .SetLoops(3)
      .OnComplete([&] { ++completed; });
  // 0.75 s is one lap of 0.5 s plus half of the next. The lap callback has therefore run once, and
  // X has gone back to 0 and come up to 1 again.
  Frames(45);
  EXPECT_NEAR(t->position().x, 1, kTol);  // half-way through the second lap
  EXPECT_EQ(calls.size(), 1u);
  Frames(45);
  EXPECT_NEAR(t->position().x, 2, kTol);
  // Three laps give three callbacks but a single completion, as OnComplete belongs to the whole
  // run and not to a lap.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, AYoyoSequencePlaysBackToTheStart) {
  Transform* t = Node();
  Tweens::NewSequence()
      .Append(Tweens::MoveX(t, 2, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::MoveY(t, 2, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // The way out takes 1 s and ends with both values at 2; the second loop then plays the same
  // second in reverse.
  Frames(60);
  EXPECT_NEAR(t->position().x, 2, kTol);
  EXPECT_NEAR(t->position().y, 2, kTol);
  Frames(30);  // the second tween undone first
  EXPECT_NEAR(t->position().x, 2, kTol);
  EXPECT_NEAR(t->position().y, 0, kTol);
  // Half of the X move is undone here, so it passes 1 on its way back to 0.
  Frames(15);
  EXPECT_NEAR(t->position().x, 1, kTol);
  Frames(15);
  EXPECT_NEAR(t->position().x, 0, kTol);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(SequenceTest, SequencesNest) {
  Transform* t = Node();
  Sequence& inner = Tweens::NewSequence();
  inner.Append(Tweens::MoveX(t, 1, 0.25f)).AppendCallback(Note("inner"));
  Tweens::NewSequence().Append(inner).Append(Tweens::MoveY(t, 1, 0.25f)).OnComplete(Note("outer"));
  // The inner sequence fills the first 0.25 s, so its callback has run while the outer one still
  // has the Y move ahead.
  Frames(15);
  EXPECT_NEAR(t->position().x, 1, kTol);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner"}));
  Frames(15);
  EXPECT_NEAR(t->position().y, 1, kTol);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(SequenceTest, TheSequenceAloneDrivesItsTweens) {
  TestSupport::LogCapture log;
  Transform* t = Node();
  Tween& move = Tweens::MoveX(t, 4, 0.5f);
  // Taken before the tween is appended, so the test can still reach it once the sequence owns it.
  TweenHandle moveHandle = move;
  TweenHandle seq = Tweens::NewSequence().AppendInterval(0.5f).Append(move);
  // The sequence counts as one; the tween inside it is not counted separately.
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
  Frames(15);
  EXPECT_FLOAT_EQ(t->position().x, 0);  // not run on its own meanwhile
  moveHandle.Kill();  // refused: the sequence owns it
  EXPECT_TRUE(log.Contains("follows the sequence"));
  EXPECT_TRUE(moveHandle.IsActive());
  seq.Pause();
  // Pausing the sequence shows through the handle of the tween inside it.
  EXPECT_FALSE(moveHandle.IsPlaying());
  seq.Play();
  // With the 15 frames before, this makes 60: the 0.5 s interval and the whole 0.5 s move. The
  // pause cost no time because no frame ran during it.
  Frames(45);
  EXPECT_NEAR(t->position().x, 4, kTol);
  EXPECT_FALSE(moveHandle.IsActive());
}

TEST_F(SequenceTest, OnlyNewTweensJoinAndOnlyNewSequencesTakeThem) {
  TestSupport::LogCapture log;
  Transform* a = Node("A");
  Transform* b = Node("B");
  Tween& running = Tweens::MoveX(a, 4, 0.5f);
  Sequence& s = Tweens::NewSequence();
  s.AppendInterval(0.25f);
  // One frame is enough to make the first tween a running one and to start the sequence, so both
  // are too old for the calls below.
  Frames(1);
  Tween& late = Tweens::MoveX(b, 4, 0.5f);
  Tweens::NewSequence().Append(running);  // already playing: it goes on alone
  s.Append(late);                         // the sequence already started: late plays alone
  EXPECT_TRUE(log.Contains("Only a tween made this frame"));
  EXPECT_TRUE(log.Contains("takes new entries only"));
  Frames(29);
  EXPECT_NEAR(a->position().x, 4, kTol);
  // Made one frame later, this tween has run 29 of its 30 frames. The default ease leaves 4 *
  // (1/30) * (1/30), about 0.0044, still to go, which is more than the tolerance.
  EXPECT_NEAR(b->position().x, 4 - 4 * (1.0f / 60 / 0.5f) * (1.0f / 60 / 0.5f), 1e-3f);
}

TEST_F(SequenceTest, KillingASequenceStopsItsTweensAndKillByTargetFindsThem) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  int completed = 0;
  TweenHandle first = Tweens::NewSequence().Append(Tweens::MoveX(a, 4, 1.0f)).OnComplete([&] { ++completed; });
  Tweens::NewSequence().Append(Tweens::MoveX(b, 4, 1.0f)).OnComplete([&] { ++completed; });
  Frames(10);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // A plain Kill leaves the target where it is and does not call OnComplete.
  first.Kill();
  EXPECT_FALSE(Tweens::IsTweening(a));
  // Finds the sequence through the target of the tween inside it. Passing true finishes it first,
  // so b lands on 4 and the counter rises to 1.
  EXPECT_EQ(Tweens::Kill(b, true), 1);
  EXPECT_NEAR(b->position().x, 4, kTol);
  EXPECT_EQ(completed, 1);
  float ax = a->position().x;
  // Lets the time the killed sequence would have needed go by, to show that nothing moves its
  // target any more.
  Frames(60);
  EXPECT_FLOAT_EQ(a->position().x, ax);
}

TEST_F(SequenceTest, CompletingASequenceRunsEverythingLeftInOrder) {
  Transform* t = Node();
  TweenHandle s = Tweens::NewSequence()
                      .Append(Tweens::MoveX(t, 1, 0.5f).OnComplete(Note("x")))
                      .AppendCallback(Note("cb"))
                      .Append(Tweens::MoveY(t, 1, 0.5f).OnComplete(Note("y")))
                      .OnComplete(Note("done"));
  Frames(5);
  // Called during the first tween, this must finish that one, pass through the callback and play
  // the second in full, each reporting in timeline order.
  s.Complete();
  EXPECT_NEAR(t->position().x, 1, kTol);
  EXPECT_NEAR(t->position().y, 1, kTol);
  EXPECT_EQ(calls, (std::vector<std::string>{"x", "cb", "y", "done"}));
}

TEST_F(SequenceTest, ADestroyedTargetEndsTheWholeSequenceQuietly) {
  GameObject* icon = GameObject::Create("Icon");
  Transform* t = icon->transform();
  Tweens::NewSequence()
      .Append(Tweens::Scale(t, 1.0f, 0.3f))
      .Append(Tweens::MoveX(t, 5, 0.6f))
      .AppendCallback(Note("back to the pool"))
      .OnComplete(Note("complete"));
  // At about 0.33 s the scaling is over and the move has begun, so the target disappears while a
  // tween is using it.
  Frames(20);
  Destroy(icon);
  Frames(60);
  // Neither the later callback nor the completion may run, although neither of them uses the
  // destroyed object.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(SequenceTest, ACallbackInASequenceMayKillTheSequence) {
  Transform* t = Node();
  // Declared ahead of the sequence because the callback captures it by reference and reads it
  // later, when it has been assigned.
  TweenHandle s;
  s = Tweens::NewSequence()
          .Append(Tweens::MoveX(t, 1, 0.1f))
          .AppendCallback([&] { s.Kill(); })
          .Append(Tweens::MoveY(t, 1, 0.1f).OnStart(Note("never")))
          .OnComplete(Note("never"));
  Frames(30);
  // The kill comes from within the sequence's own update, and what follows on the timeline must
  // not start, even in that same frame.
  EXPECT_TRUE(calls.empty());
  EXPECT_NEAR(t->position().y, 0, kTol);
}

}  // namespace
