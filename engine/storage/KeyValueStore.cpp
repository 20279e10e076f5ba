#include "engine/storage/KeyValueStore.h"

#include <SDL_log.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace Engine {

namespace {

// SQLite wants UTF-8 file names on every platform.
std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                           static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

}  // namespace

// The thread that checkpoints, with a connection of its own to the same file. A passive
// checkpoint never holds up the caller's commits; it syncs the journal before copying
// it, so every commit made before it began is on disk once it ends.
struct KeyValueStore::Checkpointer {
  std::filesystem::path file;
  int pages = 1000;
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<bool> asked{false};
  std::atomic<int> done{0};
  bool stop = false;
  std::thread thread;

  void Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Utf8(file).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Prefs store %s: the checkpoint thread cannot open it: %s",
                   Utf8(file).c_str(), db ? sqlite3_errmsg(db) : "no database");
      sqlite3_close_v2(db);
      db = nullptr;
    }
    if (db) {
      sqlite3_busy_timeout(db, 2000);
      // A connection learns that the file keeps a journal only once it has read it.
      sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    }
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || asked.load(); });
      const bool last = stop;
      if (asked.exchange(false) && db) {
        lock.unlock();
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
          SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Prefs store %s: error checkpointing: %s", Utf8(file).c_str(),
                       sqlite3_errmsg(db));
        ++done;
        lock.lock();
      }
      if (last) break;
    }
    sqlite3_close_v2(db);
  }
  void Ask() {
    if (asked.exchange(true)) return;
    std::lock_guard lock(mutex);
    wake.notify_one();
  }
};

int KeyValueStore::OnJournal(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<KeyValueStore*>(self);
  if (store->checkpointer_ && pages >= store->checkpointer_->pages && !store->checkpointer_->asked.load())
    store->checkpointer_->Ask();
  return SQLITE_OK;
}

void KeyValueStore::CheckpointInBackground(int pages) {
  if (!persistent_ || !db_ || checkpointer_) return;
  checkpointer_ = std::make_unique<Checkpointer>();
  checkpointer_->file = file_;
  checkpointer_->pages = std::max(1, pages);
  // Our hook replaces SQLite's own automatic checkpoint on this connection.
  sqlite3_wal_hook(db_, &KeyValueStore::OnJournal, this);
  checkpointer_->thread = std::thread([c = checkpointer_.get()] { c->Run(); });
}

int KeyValueStore::backgroundCheckpoints() const { return checkpointer_ ? checkpointer_->done.load() : 0; }

KeyValueStore::KeyValueStore() { OpenInMemory(); }

KeyValueStore::KeyValueStore(const std::filesystem::path& folder) : file_(folder / kFileName) {
  bool damaged = false;
  std::string why;
  if (OpenFile(&damaged, &why)) {
    persistent_ = true;
    return;
  }
  if (damaged && MoveDamagedFileAside(why)) {
    if (OpenFile(&damaged, &why)) {
      persistent_ = true;
      return;
    }
  }
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
               "Cannot open the prefs store %s (%s); this run keeps its values in memory only",
               Utf8(file_).c_str(), why.c_str());
  OpenInMemory();
}

KeyValueStore::~KeyValueStore() {
  if (checkpointer_) {
    // A checkpoint asked for (a Save) is made before the thread ends.
    {
      std::lock_guard lock(checkpointer_->mutex);
      checkpointer_->stop = true;
    }
    checkpointer_->wake.notify_one();
    checkpointer_->thread.join();
    sqlite3_wal_hook(db_, nullptr, nullptr);
  }
  CloseDatabase();
}

bool KeyValueStore::OpenFile(bool* damaged, std::string* why) {
  *damaged = false;
  int rc = sqlite3_open_v2(Utf8(file_).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    *why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    *damaged = IsDamage(rc);
    CloseDatabase();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another process (a second copy of the game, a tool) may hold the lock briefly.
  sqlite3_busy_timeout(db_, 2000);

  auto fail = [&](int code) {
    *why = sqlite3_errmsg(db_);
    *damaged = IsDamage(code);
    CloseDatabase();
    return false;
  };

  // Checks come before anything that writes, so a file set aside is kept as it was found.
  // A damaged page may not show until it is read; the whole (small) file is checked now,
  // while the damage can still be set aside. A file that is not a database fails here.
  std::string verdict;
  rc = QueryText("PRAGMA quick_check", &verdict);
  if (rc != SQLITE_OK) return fail(rc);
  if (verdict != "ok") {
    *why = verdict;
    *damaged = true;
    CloseDatabase();
    return false;
  }

  // The journal and how it syncs: WAL, where a commit survives the process dying and
  // Save() checkpoints for power cuts.
  auto useJournal = [&]() -> int {
    std::string mode;
    int code = QueryText("PRAGMA journal_mode=WAL", &mode);
    if (code != SQLITE_OK) return code;
    if (mode != "wal") {
      // Still crash-safe with a rollback journal, only slower.
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "The prefs store %s could not use WAL mode (journal mode %s)", Utf8(file_).c_str(),
                  mode.c_str());
    }
    return sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  };
  // A new, empty file takes its journal before its table, and without syncing: the syncs
  // of a rollback journal and of a change of journal cost a first launch tens of
  // milliseconds, and would only protect a file that holds nothing yet (one damaged by a
  // power cut now is set aside and started afresh). The table is then one WAL commit. A
  // file with pages keeps the order above: nothing is written before its table is found sound.
  std::string pages;
  rc = QueryText("PRAGMA page_count", &pages);
  if (rc != SQLITE_OK) return fail(rc);
  const bool fresh = pages == "0";
  if (fresh) {
    rc = sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK || (rc = useJournal()) != SQLITE_OK) return fail(rc);
  }

  if (!CreateSchema()) {
    // A sound database whose prefs table has another shape is not ours to use.
    int code = sqlite3_extended_errcode(db_);
    *why = sqlite3_errmsg(db_);
    *damaged = IsDamage(code) || (code & 0xff) == SQLITE_ERROR;
    CloseDatabase();
    return false;
  }
  if (!fresh && (rc = useJournal()) != SQLITE_OK) return fail(rc);
  return true;
}

int KeyValueStore::QueryText(const char* sql, std::string* text) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(statement, 0);
      *text = value ? reinterpret_cast<const char*>(value) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      text->clear();
      rc = SQLITE_OK;
    }
  }
  // Finalizing keeps the error message of the failed step for the caller.
  sqlite3_finalize(statement);
  return rc;
}

void KeyValueStore::OpenInMemory() {
  persistent_ = false;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      !CreateSchema()) {
    LogSqlError("opening an in-memory store");
    CloseDatabase();
  }
}

bool KeyValueStore::CreateSchema() {
  if (sqlite3_exec(db_,
                   "CREATE TABLE IF NOT EXISTS prefs("
                   "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  // Kept open for the life of the store: a Set is then one bind and one step.
  return sqlite3_prepare_v3(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1,
                            SQLITE_PREPARE_PERSISTENT, &select_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_,
                            "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &delete_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                            nullptr) == SQLITE_OK;
}

void KeyValueStore::CloseDatabase() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool KeyValueStore::MoveDamagedFileAside(const std::string& why) {
  CloseDatabase();
  long long now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::string suffix = ".corrupt-" + std::to_string(now);
  std::error_code ec;
  // Two damaged files in one second must not overwrite each other's evidence.
  for (int n = 1; std::filesystem::exists(WithSuffix(file_, suffix), ec) ||
                  std::filesystem::exists(WithSuffix(file_, suffix + "-wal"), ec);
       ++n) {
    suffix = ".corrupt-" + std::to_string(now) + "." + std::to_string(n);
  }
  std::filesystem::path aside = WithSuffix(file_, suffix);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                 "The prefs store %s is damaged (%s) and could not be moved aside: %s",
                 Utf8(file_).c_str(), why.c_str(), ec.message().c_str());
    return false;
  }
  // The journal belongs to the damaged file: keep it with it so the pair can be
  // examined, and so it is never replayed into the new store. The shared-memory
  // index is rebuilt from the journal and holds nothing of its own.
  std::filesystem::path wal = WithSuffix(file_, "-wal");
  if (std::filesystem::exists(wal, ec)) {
    std::filesystem::rename(wal, WithSuffix(aside, "-wal"), ec);
    if (ec) std::filesystem::remove(wal, ec);
  }
  std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
              "The prefs store %s is damaged (%s); moved it aside to %s and starting empty",
              Utf8(file_).c_str(), why.c_str(), Utf8(aside).c_str());
  return true;
}

bool KeyValueStore::Find(std::string_view key, ValueType* type) {
  if (!select_) return false;
  sqlite3_reset(select_);
  BindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    *type = static_cast<ValueType>(sqlite3_column_int(select_, 0));
    return true;
  }
  if (rc != SQLITE_DONE) LogSqlError("reading a key");
  sqlite3_reset(select_);
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
  ValueType type;
  if (!Find(key, &type)) return defaultValue;
  int value =
      type == ValueType::Int ? static_cast<int>(sqlite3_column_int64(select_, 1)) : defaultValue;
  // A statement left stepping would hold a read snapshot open and stall checkpoints.
  sqlite3_reset(select_);
  return value;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  ValueType type;
  if (!Find(key, &type)) return defaultValue;
  float value = defaultValue;
  if (type == ValueType::Float) {
    // SQLite stores NaN as NULL.
    value = sqlite3_column_type(select_, 1) == SQLITE_NULL
                ? std::numeric_limits<float>::quiet_NaN()
                : static_cast<float>(sqlite3_column_double(select_, 1));
  }
  sqlite3_reset(select_);
  return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  ValueType type;
  if (!Find(key, &type)) return std::string(defaultValue);
  std::string value(defaultValue);
  if (type == ValueType::String) {
    const unsigned char* text = sqlite3_column_text(select_, 1);
    int bytes = sqlite3_column_bytes(select_, 1);
    value = text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
  }
  sqlite3_reset(select_);
  return value;
}

bool KeyValueStore::Put(std::string_view key, ValueType type) {
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
  return StepDone(upsert_, "writing a key");
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  if (!upsert_) return false;
  sqlite3_reset(upsert_);
  sqlite3_bind_int64(upsert_, 3, value);
  return Put(key, ValueType::Int);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (!upsert_) return false;
  sqlite3_reset(upsert_);
  if (std::isnan(value)) {
    sqlite3_bind_null(upsert_, 3);
  } else {
    sqlite3_bind_double(upsert_, 3, value);
  }
  return Put(key, ValueType::Float);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!upsert_) return false;
  sqlite3_reset(upsert_);
  BindText(upsert_, 3, value);
  return Put(key, ValueType::String);
}

bool KeyValueStore::HasKey(std::string_view key) {
  ValueType type;
  bool found = Find(key, &type);
  if (found) sqlite3_reset(select_);
  return found;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  if (!delete_) return false;
  sqlite3_reset(delete_);
  BindText(delete_, 1, key);
  return StepDone(delete_, "deleting a key");
}

bool KeyValueStore::DeleteAll() {
  if (!deleteAll_) return false;
  sqlite3_reset(deleteAll_);
  return StepDone(deleteAll_, "deleting all keys");
}

bool KeyValueStore::Save() {
  if (!db_) return false;
  // A store that fell back to memory cannot claim its values are on disk.
  if (!persistent_) return file_.empty();
  if (checkpointer_) {
    checkpointer_->Ask();
    return true;
  }
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    LogSqlError("saving");
    return false;
  }
  return true;
}

bool KeyValueStore::StepDone(sqlite3_stmt* statement, const char* what) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) LogSqlError(what);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

void KeyValueStore::LogSqlError(const char* what) const {
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Prefs store %s: error %s: %s",
               file_.empty() ? "(memory)" : Utf8(file_).c_str(), what,
               db_ ? sqlite3_errmsg(db_) : "no database");
}

}  // namespace Engine
