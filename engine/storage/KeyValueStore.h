#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

  std::unique_ptr<Checkpointer> checkpointer_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::filesystem::path file_;
  bool persistent_ = false;
};

}  // namespace Engine
