#include "engine/prefs/prefs_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sky::prefs_file {

namespace {

namespace fs = std::filesystem;

// Failures that say nothing about the file's contents: the store is busy, or we may not or
// cannot write just now. Any other failure on an existing file means it is no usable store.
bool IsPassing(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT: return true;
    default: break;
  }
  switch (rc) {
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_IOERR_NOMEM: return true;  // a full disk shows up as these too
    default: return false;
  }
}

// Runs one statement to completion; `firstValue` gets the first column of the first row.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every row's first column of a query.
int Column(sqlite3* db, const char* sql, std::vector<std::string>* values) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    values->push_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

OpenResult Finish(sqlite3* db, OpenOutcome outcome, std::string error) {
  OpenResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  sqlite3_close(db);
  return result;
}

OpenResult Fail(sqlite3* db, int rc) {
  const std::string error = Describe(db, rc);
  return Finish(db, IsPassing(rc) ? OpenOutcome::Failed : OpenOutcome::Damaged, error);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// What lstat says is at `path`: "" for a regular file or nothing, else its kind.
std::string KindIfNotRegular(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "a device";
}

// Reads the 100-byte SQLite header without ever blocking (O_NONBLOCK) or following a link.
// "" when the file is empty, absent, or starts like a database SQLite can read.
std::string HeaderProblem(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};  // absent, or unreadable: SQLite will say which
  unsigned char head[100] = {};
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  if (got <= 0) return {};
  static const char kMagic[16] = "SQLite format 3";  // with its terminating zero
  if (got < 16 || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
    return "not a database file: it does not start with the SQLite header";
  }
  // Byte 19 is the version needed to read the file: above 2 SQLite cannot read it at all.
  if (got >= 20 && head[19] > 2) return "file format read version " + std::to_string(head[19]) + " is unknown";
  return {};
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// "file:" URI of an absolute path, read-only and immutable; bytes that mean something in
// a URI are percent-escaped.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[c & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro&immutable=1";
}

// Our schema is exactly one table, `prefs (key, type, value)`, and its key's index. An
// empty database is a store not yet set up.
enum class Schema { Empty, Ours, Foreign, Unreadable };

Schema CheckSchema(sqlite3* db, int* rc, std::string* why) {
  std::vector<std::string> objects;
  *rc = Column(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY name", &objects);
  if (*rc != SQLITE_OK) return Schema::Unreadable;
  if (objects.empty()) return Schema::Empty;
  std::vector<std::string> columns;
  *rc = Column(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &columns);
  if (*rc != SQLITE_OK) return Schema::Unreadable;
  const std::vector<std::string> ourObjects = {"table prefs", "index sqlite_autoindex_prefs_1"};
  const std::vector<std::string> ourColumns = {"key", "type", "value"};
  if (objects == ourObjects && columns == ourColumns) return Schema::Ours;
  *why = "a database of another program (";
  for (size_t i = 0; i < objects.size() && i < 4; ++i) *why += (i ? ", " : "") + objects[i];
  *why += objects.size() > 4 ? ", ...)" : ")";
  return Schema::Foreign;
}

// Opens `path` with `flags` (through `sqliteName`, when given, in place of the path) and
// checks it: integrity, then schema. On Ok the database is returned open in `*db`.
OpenResult OpenAndCheck(const std::string& path, int flags, Schema* schema, sqlite3** db,
                        const std::string& sqliteName = {}) {
  *db = nullptr;
  if (const std::string problem = HeaderProblem(path); !problem.empty()) {
    return Finish(nullptr, OpenOutcome::Damaged, problem);
  }
  const std::string& name = sqliteName.empty() ? path : sqliteName;
  int rc = sqlite3_open_v2(name.c_str(), db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) return Fail(*db, rc);
  sqlite3_extended_result_codes(*db, 1);
  // Closing must never write into a file we are about to move aside; the store turns the
  // usual close-time checkpoint back on once the file has passed.
  sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another process (the `skyline prefs` tool beside a running game) may hold a lock
  // for a moment.
  sqlite3_busy_timeout(*db, 2000);

  std::string verdict;
  rc = Run(*db, "PRAGMA integrity_check", &verdict);
  if (rc != SQLITE_OK) return Fail(*db, rc);
  if (verdict != "ok") return Finish(*db, OpenOutcome::Damaged, "integrity check failed: " + verdict);
  std::string why;
  *schema = CheckSchema(*db, &rc, &why);
  if (*schema == Schema::Unreadable) return Fail(*db, rc);
  if (*schema == Schema::Foreign) return Finish(*db, OpenOutcome::Foreign, why);
  OpenResult result;
  result.outcome = OpenOutcome::Ok;
  return result;
}

// One real commit, so a read-only file, a full disk or a writer that keeps the lock shows
// now rather than at the first set. It writes our layout's version into the header.
std::string WriteProblem(sqlite3* db) {
  int rc = Run(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = Run(db, "PRAGMA user_version = 1");
  if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
  if (rc == SQLITE_OK) return {};
  const std::string problem = Describe(db, rc);
  Run(db, "ROLLBACK");
  return problem;
}

}  // namespace

std::string NotRegularFile(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string name = path + suffix;
    const std::string kind = KindIfNotRegular(name);
    if (!kind.empty()) return fs::path(name).filename().string() + " is " + kind + ", not a regular file";
  }
  return {};
}

OpenResult OpenChecked(const std::string& path) {
  Schema schema = Schema::Empty;
  sqlite3* db = nullptr;
  OpenResult result = OpenAndCheck(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &schema, &db);
  if (result.outcome != OpenOutcome::Ok) return result;

  std::string mode;
  int rc = Run(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc == SQLITE_OK && mode == "wal") rc = Run(db, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK && schema == Schema::Empty) rc = Run(db, kCreateTable);
  if (rc != SQLITE_OK) return Fail(db, rc);
  result.db = db;
  // A file SQLite will only read (its write-version byte) stays in its own journal mode.
  result.writeProblem = mode == "wal" ? WriteProblem(db) : "the file cannot be switched to WAL journal (" + mode + ")";
  if (result.writeProblem.empty() && sqlite3_db_readonly(db, "main") == 1) result.writeProblem = "the file is read-only";
  result.writable = result.writeProblem.empty();
  return result;
}

OpenResult OpenCopyInMemory(const std::string& path) {
  Schema schema = Schema::Empty;
  sqlite3* file = nullptr;
  OpenResult result = OpenAndCheck(path, SQLITE_OPEN_READONLY, &schema, &file);
  if (result.outcome == OpenOutcome::Failed && !Exists(path + "-wal")) {
    // SQLite cannot make the shared-memory index of a WAL file in a folder it may not
    // write; with no log beside it the main file is the whole store and can be read as an
    // unchanging file.
    result = OpenAndCheck(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &schema, &file, ImmutableUri(path));
  }
  if (result.outcome != OpenOutcome::Ok) return result;
  std::string error;
  sqlite3* memory = OpenMemory(&error);
  if (!memory) return Finish(file, OpenOutcome::Failed, error);
  if (schema == Schema::Ours) {
    sqlite3_backup* copy = sqlite3_backup_init(memory, "main", file, "main");
    int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
    if (copy) sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) {
      sqlite3_close(memory);
      return Fail(file, rc);
    }
  }
  sqlite3_close(file);
  result.db = memory;
  return result;
}

sqlite3* OpenMemory(std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) rc = Run(db, kCreateTable);
  if (rc != SQLITE_OK) {
    *error = Describe(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::string MoveAside(const std::string& path, const std::string& label, std::string* error) {
  const std::string base = path + "." + label + "-" + UtcStamp();
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  // The log files go first: a stale log left beside a fresh file would be replayed into it,
  // so a process killed half-way must leave the damaged main file, which the next opener
  // judges again, rather than its log.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      *error = "cannot rename " + path + suffix + " to " + target + suffix + ": " + ec.message();
      return {};
    }
  }
  // A stray -wal or -shm may be all there was of the set.
  if (Exists(path)) fs::rename(path, target, ec);
  if (ec) {
    *error = "moved the log files aside but cannot rename " + path + " to " + target + ": " + ec.message();
    return {};
  }
  return target;
}

}  // namespace sky::prefs_file
