#include "engine/prefs/preference_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs_file.h"
#include "engine/prefs/store_lock.h"

// Durability: the file runs in WAL journal mode with synchronous=NORMAL, and every set or
// delete is its own autocommit transaction. A commit is written into the -wal file before
// the call returns, so it sits in the operating system's cache and survives the game's
// process being killed at any moment (a crash, SIGKILL, the phone closing the app). Only
// a power cut or kernel crash can lose the last few commits; Save() covers that, since a
// checkpoint under NORMAL syncs the log and then the database file. We chose this over
// synchronous=FULL because the game writes often (coins, achievement progress) and FULL
// would wait for the flash on every one of those writes.
//
// Stored type codes (the `type` column): 0 int, 1 float, 2 string. Ints are SQLite
// integers, floats SQLite reals (a NaN float is stored as NULL, which SQLite makes of NaN,
// and reads back as NaN), strings SQLite text.

namespace sky {

namespace {

namespace fs = std::filesystem;

// How long an opening waits for another process that is opening the store (it holds the
// lock only while it checks the file, normally milliseconds).
constexpr double kLockTimeoutSeconds = 10.0;

constexpr int kIntCode = 0;
constexpr int kFloatCode = 1;
constexpr int kStringCode = 2;

int CodeOf(PreferenceType type) {
  switch (type) {
    case PreferenceType::Int: return kIntCode;
    case PreferenceType::Float: return kFloatCode;
    case PreferenceType::String: return kStringCode;
  }
  return kIntCode;
}

// Resets a statement when the call that used it ends, so no read keeps the database's
// read snapshot (and the log) held between calls.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Reads the value in column 1 of the current row (type code in column 0) into `entry`;
// false when the row holds something this store never writes.
bool ReadValue(sqlite3_stmt* statement, PreferenceEntry* entry) {
  const int code = sqlite3_column_int(statement, 0);
  const int storage = sqlite3_column_type(statement, 1);
  switch (code) {
    case kIntCode: {
      if (storage != SQLITE_INTEGER) return false;
      const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
      entry->type = PreferenceType::Int;
      entry->intValue = static_cast<int32_t>(value);
      return true;
    }
    case kFloatCode: {
      if (storage == SQLITE_NULL) {
        entry->floatValue = std::numeric_limits<float>::quiet_NaN();
      } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
        entry->floatValue = static_cast<float>(sqlite3_column_double(statement, 1));
      } else {
        return false;
      }
      entry->type = PreferenceType::Float;
      return true;
    }
    case kStringCode: {
      if (storage != SQLITE_TEXT) return false;
      const unsigned char* text = sqlite3_column_text(statement, 1);
      const int bytes = sqlite3_column_bytes(statement, 1);
      entry->type = PreferenceType::String;
      if (text) entry->stringValue.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
      return true;
    }
    default: return false;
  }
}

}  // namespace

const char* PreferenceTypeName(PreferenceType type) {
  switch (type) {
    case PreferenceType::Int: return "int";
    case PreferenceType::Float: return "float";
    case PreferenceType::String: return "string";
  }
  return "?";
}

struct PreferenceStore::Statements {
  sqlite3_stmt* get = nullptr;     // type, value of one key
  sqlite3_stmt* set = nullptr;     // insert or replace key, type, value
  sqlite3_stmt* has = nullptr;     // 1 if the key exists
  sqlite3_stmt* remove = nullptr;  // delete one key
  sqlite3_stmt* clear = nullptr;   // delete every key
  sqlite3_stmt* list = nullptr;    // key, type, value of every key, by key

  ~Statements() {
    for (sqlite3_stmt* statement : {get, set, has, remove, clear, list}) sqlite3_finalize(statement);
  }

  bool Prepare(sqlite3* db) {
    const struct {
      sqlite3_stmt** statement;
      const char* sql;
    } all[] = {
        {&get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&set, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&clear, "DELETE FROM prefs"},
        {&list, "SELECT type, value, key FROM prefs ORDER BY key"},
    };
    for (const auto& one : all) {
      if (sqlite3_prepare_v3(db, one.sql, -1, SQLITE_PREPARE_PERSISTENT, one.statement, nullptr) != SQLITE_OK) {
        return false;
      }
    }
    return true;
  }
};

PreferenceStore& PreferenceStore::Instance() {
  static PreferenceStore store;
  return store;
}

PreferenceStore::PreferenceStore() { OpenInMemory("no data folder has been opened"); }

PreferenceStore::~PreferenceStore() { Close(); }

void PreferenceStore::Close() {
  statements_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  lock_.reset();  // after the database: our shared hold lasts while the file is open
  path_.clear();
  onDisk_ = false;
  backedByFile_ = false;
  writable_ = false;
}

bool PreferenceStore::Adopt(sqlite3* db, std::string* error) {
  auto statements = std::make_unique<Statements>();
  if (!statements->Prepare(db)) {
    *error = sqlite3_errmsg(db);
    statements.reset();
    sqlite3_close(db);
    return false;
  }
  // Checked and ours: let the last close fold the log back into the file as usual.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  db_ = db;
  statements_ = std::move(statements);
  return true;
}

void PreferenceStore::OpenInMemory(const std::string& problem) {
  Close();
  saveProblem_ = problem;
  std::string error;
  sqlite3* db = prefs_file::OpenMemory(&error);
  if (db && Adopt(db, &error)) return;
  log::Error("Preferences: cannot even open an in-memory store (" + error + "); nothing will be remembered");
}

bool PreferenceStore::Open(const std::string& dataDir) {
  Close();
  if (dataDir.empty()) {
    OpenInMemory("no data folder was given");
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // An absolute name can never be read by SQLite as a "file:" URI.
  std::error_code absoluteError;
  const fs::path folder = fs::absolute(dataDir, absoluteError);
  if (absoluteError || !fs::is_directory(folder)) {
    OpenInMemory("cannot use the data folder " + dataDir + (ec ? ": " + ec.message() : ": not a folder"));
    return false;
  }
  const std::string file = (folder / "prefs.sqlite").string();
  auto lock = std::make_unique<prefs_file::StoreLock>();
  lock->Acquire(file + ".lock", kLockTimeoutSeconds);
  const bool ok = OpenFile(file, *lock);
  if (lock->hold() == prefs_file::StoreLock::Hold::Exclusive) lock->Downgrade();
  if (onDisk_) lock_ = std::move(lock);
  return ok;
}

bool PreferenceStore::OpenFile(const std::string& file, const prefs_file::StoreLock& lock) {
  const std::string folder = fs::path(file).parent_path().string();
  const bool exists = fs::exists(fs::symlink_status(file));
  // A folder or file we may not write: read what is there into memory, touch nothing.
  if (access(folder.c_str(), W_OK | X_OK) != 0 || (exists && access(file.c_str(), W_OK) != 0)) {
    const std::string why = (exists && access(folder.c_str(), W_OK | X_OK) == 0 ? file : "the data folder " + folder) +
                            " is read-only";
    return ReadCopy(file, why);
  }

  // What is at the path decides the verdict once, under the lock: damage is moved aside
  // only by a process that holds the lock alone, so it cannot be a store someone else is
  // using, and two processes opening a damaged store at once agree on one fresh store.
  const bool alone = lock.hold() == prefs_file::StoreLock::Hold::Exclusive;
  if (lock.hold() == prefs_file::StoreLock::Hold::None) {
    return ReadCopy(file, "cannot take the store's lock: " + lock.problem());
  }
  prefs_file::OpenResult opened;
  opened.error = prefs_file::NotRegularFile(file);
  opened.outcome = opened.error.empty() ? prefs_file::OpenOutcome::Ok : prefs_file::OpenOutcome::Damaged;
  if (opened.outcome == prefs_file::OpenOutcome::Ok) opened = prefs_file::OpenChecked(file);
  const bool damaged = opened.outcome == prefs_file::OpenOutcome::Damaged;
  if (damaged || opened.outcome == prefs_file::OpenOutcome::Foreign) {
    const std::string what = file + (damaged ? " is damaged (" : " is not our store but ") + opened.error +
                             (damaged ? ")" : "");
    if (!alone) {
      OpenInMemory(what + " and another process has it open, so it was left alone");
      return false;
    }
    std::string moveError;
    const std::string aside = prefs_file::MoveAside(file, damaged ? "corrupt" : "foreign", &moveError);
    if (aside.empty()) {
      OpenInMemory(what + " and could not be moved aside (" + moveError + ")");
      return false;
    }
    log::Error("Preferences: " + what + "; moved it aside to " + aside + " and started a fresh empty store");
    opened = prefs_file::OpenChecked(file);
  }
  std::string error = opened.error;
  if (opened.outcome != prefs_file::OpenOutcome::Ok || !Adopt(opened.db, &error)) {
    return ReadCopy(file, "cannot open " + file + " (" + error + ")");
  }
  path_ = file;
  onDisk_ = true;
  backedByFile_ = true;
  writable_ = opened.writable;
  saveProblem_ = writable_ ? "" : "cannot write " + file + " (" + opened.writeProblem + ")";
  log::Debug("Preferences: using " + file);
  return writable_;
}

bool PreferenceStore::ReadCopy(const std::string& file, const std::string& why) {
  if (!fs::is_regular_file(fs::symlink_status(file)) || !prefs_file::NotRegularFile(file).empty()) {
    OpenInMemory(why);
    return false;
  }
  prefs_file::OpenResult copy = prefs_file::OpenCopyInMemory(file);
  std::string error = copy.error;
  if (copy.outcome == prefs_file::OpenOutcome::Ok && Adopt(copy.db, &error)) {
    saveProblem_ = why;
    backedByFile_ = true;
    return false;
  }
  OpenInMemory(why + ", and " + file + " could not be read (" + error + ")");
  return false;
}

bool PreferenceStore::Wrote(int rc, const std::string& what) {
  if (rc == SQLITE_DONE) {
    if (onDisk_ && !writable_) log::Info("Preferences: " + path_ + " can be written again");
    writable_ = onDisk_;
    if (writable_) saveProblem_.clear();
    return writable_;
  }
  const std::string problem = "cannot " + what + ": " + sqlite3_errmsg(db_);
  if (writable_ || !onDisk_) log::Error("Preferences: " + problem);
  writable_ = false;
  saveProblem_ = problem;
  return false;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
  if (!statements_) return defaultValue;
  StatementUse use(statements_->get);
  BindText(statements_->get, 1, key);
  PreferenceEntry entry;
  if (sqlite3_step(statements_->get) == SQLITE_ROW && ReadValue(statements_->get, &entry) &&
      entry.type == PreferenceType::Int) {
    return entry.intValue;
  }
  return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  if (!statements_) return defaultValue;
  StatementUse use(statements_->get);
  BindText(statements_->get, 1, key);
  PreferenceEntry entry;
  if (sqlite3_step(statements_->get) == SQLITE_ROW && ReadValue(statements_->get, &entry) &&
      entry.type == PreferenceType::Float) {
    return entry.floatValue;
  }
  return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  if (!statements_) return defaultValue;
  StatementUse use(statements_->get);
  BindText(statements_->get, 1, key);
  PreferenceEntry entry;
  if (sqlite3_step(statements_->get) == SQLITE_ROW && ReadValue(statements_->get, &entry) &&
      entry.type == PreferenceType::String) {
    return entry.stringValue;
  }
  return defaultValue;
}

bool PreferenceStore::SetInt(const std::string& key, int32_t value) {
  if (!statements_) return false;
  StatementUse use(statements_->set);
  BindText(statements_->set, 1, key);
  sqlite3_bind_int(statements_->set, 2, CodeOf(PreferenceType::Int));
  sqlite3_bind_int64(statements_->set, 3, value);
  return Wrote(sqlite3_step(statements_->set), "store \"" + key + "\"");
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
  if (!statements_) return false;
  StatementUse use(statements_->set);
  BindText(statements_->set, 1, key);
  sqlite3_bind_int(statements_->set, 2, CodeOf(PreferenceType::Float));
  if (std::isnan(value)) {
    sqlite3_bind_null(statements_->set, 3);
  } else {
    sqlite3_bind_double(statements_->set, 3, static_cast<double>(value));
  }
  return Wrote(sqlite3_step(statements_->set), "store \"" + key + "\"");
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (!statements_) return false;
  StatementUse use(statements_->set);
  BindText(statements_->set, 1, key);
  sqlite3_bind_int(statements_->set, 2, CodeOf(PreferenceType::String));
  BindText(statements_->set, 3, value);
  return Wrote(sqlite3_step(statements_->set), "store \"" + key + "\"");
}

bool PreferenceStore::HasKey(const std::string& key) const {
  if (!statements_) return false;
  StatementUse use(statements_->has);
  BindText(statements_->has, 1, key);
  return sqlite3_step(statements_->has) == SQLITE_ROW;
}

bool PreferenceStore::DeleteKey(const std::string& key) {
  if (!statements_) return false;
  StatementUse use(statements_->remove);
  BindText(statements_->remove, 1, key);
  return Wrote(sqlite3_step(statements_->remove), "delete \"" + key + "\"");
}

bool PreferenceStore::DeleteAll() {
  if (!statements_) return false;
  StatementUse use(statements_->clear);
  return Wrote(sqlite3_step(statements_->clear), "delete all keys");
}

void PreferenceStore::Save() {
  if (!db_ || !onDisk_ || !writable_) return;
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    log::Warning("Preferences: could not write everything into " + path_ + " yet (" + sqlite3_errmsg(db_) +
                 "); it stays safe in the log file");
  }
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
  std::vector<PreferenceEntry> entries;
  if (!statements_) return entries;
  StatementUse use(statements_->list);
  int rc;
  while ((rc = sqlite3_step(statements_->list)) == SQLITE_ROW) {
    PreferenceEntry entry;
    const unsigned char* key = sqlite3_column_text(statements_->list, 2);
    if (key) {
      entry.key.assign(reinterpret_cast<const char*>(key),
                       static_cast<size_t>(sqlite3_column_bytes(statements_->list, 2)));
    }
    if (ReadValue(statements_->list, &entry)) {
      entries.push_back(std::move(entry));
    } else {
      log::Warning("Preferences: skipping \"" + entry.key + "\", which holds a value of unknown type");
    }
  }
  if (rc != SQLITE_DONE) log::Error(std::string("Preferences: cannot list keys: ") + sqlite3_errmsg(db_));
  return entries;
}

}  // namespace sky
