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
#include <utility>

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

// The background writer: changes waiting for their commit, and marks of how far the
// commits have come, for Save() and for the file writer that must not overtake them.
struct KeyValueStore::Writer : SaveWriter::Barrier {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable committed;
  Changes pending;
  bool clearAll = false;  // everything goes before `pending` is applied
  bool dirty = false;     // `pending` or `clearAll` hold something
  std::uint64_t queued = 0;  // changes handed over so far; written by the caller's thread only
  std::atomic<std::uint64_t> done{0};  // of which committed (or failed)
  bool failed = false;       // a commit failed since Save() last said so
  bool stop = false;
  bool closed = false;
  std::thread thread;

  std::uint64_t Mark() override {
    std::lock_guard lock(mutex);
    return queued;
  }
  void WaitFor(std::uint64_t mark) override {
    std::unique_lock lock(mutex);
    committed.wait(lock, [&] { return done >= mark || closed; });
  }
};

void KeyValueStore::WriteInBackground(int pages) {
  if (!persistent_ || !db_ || writer_) return;
  CheckpointInBackground(pages);
  LoadValues();
  writer_ = std::make_shared<Writer>();
  committedCount_ = &writer_->done;
  writer_->thread = std::thread([this] { WriteLoop(); });
}

std::shared_ptr<SaveWriter::Barrier> KeyValueStore::CommitBarrier() const { return writer_; }

void KeyValueStore::WaitForFrameMark() {
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  w.committed.wait(lock, [&] { return w.done >= frameMark_; });
}

void KeyValueStore::LoadValues() {
  values_.clear();
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
    LogSqlError("reading the keys");
    return;
  }
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(all, 0);
    Value value;
    value.type = static_cast<ValueType>(sqlite3_column_int(all, 1));
    switch (value.type) {
      case ValueType::Int: value.number = sqlite3_column_int64(all, 2); break;
      case ValueType::Float:
        value.real = sqlite3_column_type(all, 2) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                                : sqlite3_column_double(all, 2);
        break;
      case ValueType::String: {
        const unsigned char* text = sqlite3_column_text(all, 2);
        if (text) value.text.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(all, 2));
        break;
      }
    }
    std::string name = key ? std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(all, 0)) : "";
    values_.insert_or_assign(std::move(name), std::move(value));
  }
  if (rc != SQLITE_DONE) LogSqlError("reading the keys");
  sqlite3_finalize(all);
}

const KeyValueStore::Value* KeyValueStore::Cached(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool KeyValueStore::Queue(std::string_view key, std::optional<Value> value) {
  if (value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(std::string(key), *value);
    } else {
      it->second = *value;
    }
  } else {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }
  bool wake;
  {
    std::lock_guard lock(writer_->mutex);
    auto it = writer_->pending.find(key);
    if (it == writer_->pending.end()) {
      writer_->pending.emplace(std::string(key), std::move(value));
    } else {
      it->second = std::move(value);
    }
    queued_ = ++writer_->queued;
    wake = !writer_->dirty;
    writer_->dirty = true;
  }
  // Only the first change of a batch wakes the thread; those after it join the batch.
  if (wake) writer_->wake.notify_one();
  return true;
}

void KeyValueStore::WriteLoop() {
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&] { return w.stop || w.dirty; });
    if (!w.dirty) break;  // stopping, and everything committed
    Changes changes = std::move(w.pending);
    w.pending.clear();
    const bool clearAll = std::exchange(w.clearAll, false);
    const std::uint64_t mark = w.queued;
    w.dirty = false;
    lock.unlock();
    const bool ok = Commit(clearAll, changes);
    changes.clear();  // its nodes are freed here, off the caller's thread
    lock.lock();
    w.done = mark;
    if (!ok) w.failed = true;
    w.committed.notify_all();
  }
}

void KeyValueStore::Bind(const Value& value) {
  sqlite3_reset(upsert_);
  switch (value.type) {
    case ValueType::Int: sqlite3_bind_int64(upsert_, 3, value.number); break;
    case ValueType::Float:
      if (std::isnan(value.real)) {
        sqlite3_bind_null(upsert_, 3);
      } else {
        sqlite3_bind_double(upsert_, 3, value.real);
      }
      break;
    case ValueType::String: BindText(upsert_, 3, value.text); break;
  }
}

bool KeyValueStore::Commit(bool clearAll, const Changes& changes) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogSqlError("starting a commit");
    return false;
  }
  bool ok = true;
  if (clearAll) {
    sqlite3_reset(deleteAll_);
    ok = StepDone(deleteAll_, "deleting all keys");
  }
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    if (it->second) {
      Bind(*it->second);
      ok = Put(it->first, it->second->type);
    } else {
      sqlite3_reset(delete_);
      BindText(delete_, 1, it->first);
      ok = StepDone(delete_, "deleting a key");
    }
  }
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogSqlError("committing");
    ok = false;
  }
  // A batch goes in whole or not at all.
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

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
  if (writer_) {
    // What is still waiting is committed before the thread ends.
    {
      std::lock_guard lock(writer_->mutex);
      writer_->stop = true;
    }
    writer_->wake.notify_one();
    writer_->thread.join();
    std::lock_guard lock(writer_->mutex);
    writer_->closed = true;
    writer_->committed.notify_all();
  }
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
  if (writer_) {
    const Value* value = Cached(key);
    return value && value->type == ValueType::Int ? static_cast<int>(value->number) : defaultValue;
  }
  ValueType type;
  if (!Find(key, &type)) return defaultValue;
  int value =
      type == ValueType::Int ? static_cast<int>(sqlite3_column_int64(select_, 1)) : defaultValue;
  // A statement left stepping would hold a read snapshot open and stall checkpoints.
  sqlite3_reset(select_);
  return value;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  if (writer_) {
    const Value* value = Cached(key);
    return value && value->type == ValueType::Float ? static_cast<float>(value->real) : defaultValue;
  }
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
  if (writer_) {
    const Value* value = Cached(key);
    return value && value->type == ValueType::String ? value->text : std::string(defaultValue);
  }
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
  if (writer_) return Queue(key, Value{ValueType::Int, value, 0.0, {}});
  if (!upsert_) return false;
  sqlite3_reset(upsert_);
  sqlite3_bind_int64(upsert_, 3, value);
  return Put(key, ValueType::Int);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (writer_) return Queue(key, Value{ValueType::Float, 0, static_cast<double>(value), {}});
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
  if (writer_) return Queue(key, Value{ValueType::String, 0, 0.0, std::string(value)});
  if (!upsert_) return false;
  sqlite3_reset(upsert_);
  BindText(upsert_, 3, value);
  return Put(key, ValueType::String);
}

bool KeyValueStore::HasKey(std::string_view key) {
  if (writer_) return Cached(key) != nullptr;
  ValueType type;
  bool found = Find(key, &type);
  if (found) sqlite3_reset(select_);
  return found;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  if (writer_) return Queue(key, std::nullopt);
  if (!delete_) return false;
  sqlite3_reset(delete_);
  BindText(delete_, 1, key);
  return StepDone(delete_, "deleting a key");
}

bool KeyValueStore::DeleteAll() {
  if (writer_) {
    values_.clear();
    {
      std::lock_guard lock(writer_->mutex);
      writer_->pending.clear();
      writer_->clearAll = true;
      queued_ = ++writer_->queued;
      writer_->dirty = true;
    }
    writer_->wake.notify_one();
    return true;
  }
  if (!deleteAll_) return false;
  sqlite3_reset(deleteAll_);
  return StepDone(deleteAll_, "deleting all keys");
}

bool KeyValueStore::Save() {
  if (!db_) return false;
  // A store that fell back to memory cannot claim its values are on disk.
  if (!persistent_) return file_.empty();
  bool committed = true;
  if (writer_) {
    std::unique_lock lock(writer_->mutex);
    const std::uint64_t mark = writer_->queued;
    writer_->committed.wait(lock, [&] { return writer_->done >= mark; });
    committed = !std::exchange(writer_->failed, false);
  }
  if (checkpointer_) {
    checkpointer_->Ask();
    return committed;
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
