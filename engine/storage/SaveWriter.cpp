#include "engine/storage/SaveWriter.h"

#include <chrono>
#include <exception>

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
    pending_[file] = std::move(snapshot);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  // No wake-up from here: waking a thread costs the frame more than the copy did. The
  // writer looks for work every few milliseconds, and at once when waited for.
}

void SaveWriter::Drain() {
  wake_.notify_one();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

std::optional<std::string> SaveWriter::TakeError(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  auto it = errors_.find(file);
  if (it == errors_.end()) return std::nullopt;
  std::string error = std::move(it->second);
  errors_.erase(it);
  return error;
}

std::uint64_t SaveWriter::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!stop_ && pending_.empty()) wake_.wait_for(lock, kPoll);
    if (pending_.empty()) return;  // stopping, and nothing left to write
    auto node = pending_.extract(pending_.begin());
    writing_ = true;
    lock.unlock();
    std::string error;
    bool ok = false;
    try {
      ok = AtomicFile::WriteAtomic(node.key(), node.mapped()(), &error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    lock.lock();
    writing_ = false;
    ++finished_;
    if (ok) {
      errors_.erase(node.key());
    } else {
      errors_[node.key()] = error;
    }
    if (pending_.empty()) done_.notify_all();
  }
}

}  // namespace Engine
