#include "engine/storage/SaveWriter.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/storage/AtomicFile.h"

namespace Engine {

namespace {
constexpr auto kPoll = std::chrono::milliseconds(4);
}  // namespace

SaveWriter& SaveWriter::Get() {
  // The file counters are made first so that they outlive the last write at exit.
  (void)AtomicFile::WriteCount();
  static SaveWriter writer;
  return writer;
}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::Submit(const std::filesystem::path& file, Snapshot snapshot) {
  {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(file.native());
    if (it == slots_.end()) it = slots_.emplace(file.native(), Slot{file, {}, false, std::nullopt}).first;
    Slot& slot = it->second;
    slot.snapshot = std::move(snapshot);
    if (!slot.queued) ++queued_;
    slot.queued = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  // No wake-up from here: waking a thread costs the frame more than the copy did. The
  // writer looks for work every few milliseconds, and at once when waited for.
}

void SaveWriter::Drain() {
  wake_.notify_one();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queued_ == 0 && !writing_; });
}

std::optional<std::string> SaveWriter::TakeError(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(file.native());
  if (it == slots_.end()) return std::nullopt;
  return std::exchange(it->second.error, std::nullopt);
}

std::uint64_t SaveWriter::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!stop_ && queued_ == 0) wake_.wait_for(lock, kPoll);
    if (queued_ == 0) return;  // stopping, and nothing left to write
    Slot* slot = nullptr;
    for (auto& [key, s] : slots_)
      if (s.queued) {
        slot = &s;
        break;
      }
    // Slots are never removed, so `slot` stays valid while the lock is let go; a newer
    // snapshot submitted meanwhile queues the slot again.
    Snapshot snapshot = std::move(slot->snapshot);
    slot->snapshot = nullptr;
    slot->queued = false;
    --queued_;
    writing_ = true;
    lock.unlock();
    std::string error;
    bool ok = false;
    try {
      ok = AtomicFile::WriteAtomic(slot->file, snapshot(), &error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    snapshot = nullptr;  // what it holds goes here, off the caller's thread
    lock.lock();
    writing_ = false;
    ++finished_;
    if (ok) {
      slot->error.reset();
    } else {
      slot->error = error;
    }
    if (queued_ == 0) done_.notify_all();
  }
}

}  // namespace Engine
