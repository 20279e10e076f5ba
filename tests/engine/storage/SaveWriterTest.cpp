/*
 * Checks the order and the outcome of writes that SaveWriter makes in the background. Submit takes
 * a path and a function that produces the text, Drain waits for the queue to empty, and TakeError
 * hands out a failure for a path. The tests hold the writer inside one snapshot with a Gate, queue
 * more work behind it, then release it and read the files back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveWriter.h"
#include "tests/engine/storage/TempFolder.h"

using Engine::AtomicFile;
using Engine::SaveWriter;

namespace {

// Holds the writer inside a snapshot until released, so that others queue behind it.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool entered = false, open = false;
  // Called on the writer's side: it announces its arrival first, then blocks until Open. Both
  // flags stay set, so a notification sent before the other side waits is not lost.
  void Wait() {
    std::unique_lock lock(mutex);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [this] { return open; });
  }
  void AwaitEntered() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [this] { return entered; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
};

TEST(SaveWriterTest, TheLatestSnapshotWinsAndOnesOvertakenAreNeverMade) {
  TempFolder folder;
  const auto file = folder.Path() / "user.dat";
  SaveWriter writer;
  Gate gate;
  std::atomic<int> made{0};
  writer.Submit(file, [&] {
    gate.Wait();
    ++made;
    return std::string("first");
  });
  // Without this wait "second" could replace "first" before the writer had taken it, and the count
  // below would vary.
  gate.AwaitEntered();
  for (const char* text : {"second", "third", "fourth"})
    writer.Submit(file, [&made, text] {
      // The text is captured by value because the loop variable changes before the snapshot is
      // made.
      ++made;
      return std::string(text);
    });
  gate.Open();
  writer.Drain();
  EXPECT_EQ(AtomicFile::ReadAll(file).value_or(""), "fourth");
  // "first" was already being made and "fourth" was the last to wait, which gives 2; "second" and
  // "third" were replaced unmade.
  EXPECT_EQ(made.load(), 2) << "snapshots replaced while waiting were still turned into text";
  EXPECT_EQ(writer.finished(), 2u);
}

TEST(SaveWriterTest, AFailedWriteIsToldOnceAndTheNextOneStillLands) {
  TempFolder folder;
  const auto missing = folder.Path() / "no-such-folder" / "user.dat";
  SaveWriter writer;
  writer.Submit(missing, [] { return std::string("lost"); });
  writer.Drain();
  ASSERT_TRUE(writer.TakeError(missing).has_value());
  // Taking the error also clears it, so a second call finds nothing.
  EXPECT_FALSE(writer.TakeError(missing).has_value());
  // With the folder in place the same path can now be written, which shows that an earlier failure
  // does not block it.
  std::filesystem::create_directories(missing.parent_path());
  writer.Submit(missing, [] { return std::string("kept"); });
  writer.Drain();
  EXPECT_FALSE(writer.TakeError(missing).has_value());
  EXPECT_EQ(AtomicFile::ReadAll(missing).value_or(""), "kept");
}

TEST(SaveWriterTest, StoppingWritesWhatStillWaits) {
  TempFolder folder;
  const auto a = folder.Path() / "a.dat";
  const auto b = folder.Path() / "b.dat";
  {
    SaveWriter writer;
    Gate gate;
    writer.Submit(a, [&] {
      gate.Wait();
      return std::string("a");
    });
    gate.AwaitEntered();
    // Queued while "a" is held, so this write is still waiting when the gate opens. No Drain
    // follows: the writer's destructor has to finish it.
    writer.Submit(b, [] { return std::string("b"); });
    gate.Open();
  }
  EXPECT_EQ(AtomicFile::ReadAll(a).value_or(""), "a");
  EXPECT_EQ(AtomicFile::ReadAll(b).value_or(""), "b");
}

}  // namespace
