#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SaveWriter.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The player's small settings and progress values, one SQLite file ("prefs.sqlite") in
// the data folder, in WAL mode.
//
// Every Set and Delete is its own transaction and is committed before it returns, so a
// process killed at any moment loses at most the write it was in the middle of, never
// the store. The journal is synced with synchronous=NORMAL: a commit survives the
// process dying; Save() additionally checkpoints the journal into the main file and
// syncs it, so what was written before Save() also survives a power cut.
//
// Each key holds one typed value. As with the usual player-prefs stores, a getter of
// another type than the one last set returns its default (GetInt of a float key gives
// the default, not a converted number); HasKey is true whatever the type. Setting a
// key with another type replaces the value and its type.
//
// A file that is not a database (or fails its integrity check) is renamed aside to
// "prefs.sqlite.corrupt-<unixtime>" (its journal beside it), a warning is logged, and
// the store starts empty. If the file cannot be opened at all, the store keeps its
// values in memory for this run and logs why.
//
// Checkpoints (the journal copied into the main file, with syncs) may move to a thread
// of the store's own (CheckpointInBackground): a commit on the caller's thread is then
// an append to the journal and nothing more, and Save() only asks that thread. Commits
// keep their guarantee; the thread's own connection never writes a key.
//
// Commits too may move to a thread of the store's own (WriteInBackground): a Set then
// changes the values in memory, which serve every read, and hands the change to that
// thread, which commits it moments later together with every change made before it, in
// one transaction. A kill then loses at most the changes not yet committed, never the
// store, and never a change without those made before it; Save() waits for the commits,
// KeepUp() (once a frame) keeps them within a frame of the changes, and closing the
// store commits what is left.
//
// Not thread-safe: use it from the main thread.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // An in-memory store: nothing reaches the disk.
  KeyValueStore();
  // The store in folder/"prefs.sqlite"; the folder must exist.
  explicit KeyValueStore(const std::filesystem::path& folder);
  ~KeyValueStore();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // Each returns true once the value is committed; false (and a logged error) if the
  // database refused it.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Makes every committed write durable on disk (see above). With checkpoints in the
  // background it asks for one and returns at once; closing the store waits for it.
  bool Save();

  // From now on checkpoints run on the store's own thread, one whenever the journal
  // holds `pages` pages (SQLite's own default) and whenever Save() asks. No effect on
  // a store in memory.
  void CheckpointInBackground(int pages = 1000);
  // Checkpoints the thread has finished (for tests).
  int backgroundCheckpoints() const;
  // From now on changes are committed on the store's own thread (see above), and
  // checkpoints run in the background as with CheckpointInBackground(pages). No effect
  // on a store in memory.
  void WriteInBackground(int pages = 1000);
  // What a file writer waits for so that a file queued after a change is written only
  // once the change is committed; nullptr unless the store writes in the background.
  std::shared_ptr<SaveWriter::Barrier> CommitBarrier() const;
  // Called once a frame: waits, if need be, until the changes made before the previous
  // call are committed, so that none stays in memory only for longer than a frame.
  void KeepUp() {
    // The writer had a whole frame for these: as a rule they are in, and nothing waits.
    if (committedCount_ && committedCount_->load(std::memory_order_acquire) < frameMark_) WaitForFrameMark();
    frameMark_ = queued_;
  }

  // False when the values live in memory only (the in-memory store, or a file that
  // could not be opened).
  bool IsPersistent() const { return persistent_; }
  // The database file; empty for the in-memory store of the default constructor.
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  enum class ValueType { Int = 0, Float = 1, String = 2 };

  // On failure *damaged tells whether the file itself is bad (not a database, corrupt,
  // or not ours) rather than unreachable, and *why says what went wrong.
  bool OpenFile(bool* damaged, std::string* why);
  void OpenInMemory();
  bool CreateSchema();
  // Runs sql and returns its first column of its first row in *text.
  int QueryText(const char* sql, std::string* text);
  void CloseDatabase();
  bool MoveDamagedFileAside(const std::string& why);
  // Steps the lookup for key; true when a row is there (left unreset for reading).
  bool Find(std::string_view key, ValueType* type);
  bool Put(std::string_view key, ValueType type);
  bool StepDone(sqlite3_stmt* statement, const char* what);
  void LogSqlError(const char* what) const;

  struct Checkpointer;
  static int OnJournal(void* self, sqlite3* db, const char* name, int pages);

  // A value as the background writer keeps it in memory.
  struct Value {
    ValueType type = ValueType::Int;
    std::int64_t number = 0;
    double real = 0.0;  // NaN is stored as NULL
    std::string text;
  };
  struct Writer;
  using Changes = std::map<std::string, std::optional<Value>, std::less<>>;
  void LoadValues();
  const Value* Cached(std::string_view key) const;
  bool Queue(std::string_view key, std::optional<Value> value);
  void WriteLoop();
  // One transaction: every key's last change, after deleting everything when `clearAll`.
  bool Commit(bool clearAll, const Changes& changes);
  void Bind(const Value& value);

  std::unique_ptr<Checkpointer> checkpointer_;
  std::shared_ptr<Writer> writer_;
  std::map<std::string, Value, std::less<>> values_;  // every value, while writer_ runs
  void WaitForFrameMark();
  const std::atomic<std::uint64_t>* committedCount_ = nullptr;  // the writer's, while it runs
  std::uint64_t queued_ = 0;     // changes handed to the writer
  std::uint64_t frameMark_ = 0;  // of which at the last KeepUp()
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::filesystem::path file_;
  bool persistent_ = false;
};

}  // namespace Engine
