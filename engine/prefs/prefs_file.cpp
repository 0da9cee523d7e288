#include "engine/prefs/prefs_file.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace sky::prefs_file {

namespace {

namespace fs = std::filesystem;

// Errors that say the file's contents are bad, as opposed to us being unable to reach it.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

OpenResult Fail(sqlite3* db, int rc, std::string error) {
  OpenResult result;
  result.outcome = IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  result.error = std::move(error);
  sqlite3_close(db);
  return result;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A non-empty file must start with SQLite's header text. Checking it ourselves first means
// SQLite never builds its log index beside a file of foreign bytes.
bool HasForeignHeader(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;  // absent, or unreadable: SQLite will say which
  static const char kMagic[16] = "SQLite format 3";  // with its terminating zero
  char head[16] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return got > 0 && (got < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

OpenResult OpenChecked(const std::string& path) {
  if (HasForeignHeader(path)) {
    return Fail(nullptr, SQLITE_NOTADB, "not a database file: it does not start with the SQLite header");
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, Describe(db, rc));
  sqlite3_extended_result_codes(db, 1);
  // Closing must never write into a file we are about to move aside as damaged; the store
  // turns the usual close-time checkpoint back on once the file has passed.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another process (the `skyline prefs` tool beside a running game) may hold a lock
  // for a moment.
  sqlite3_busy_timeout(db, 2000);

  std::string verdict;
  rc = Run(db, "PRAGMA integrity_check", &verdict);
  if (rc != SQLITE_OK) return Fail(db, rc, Describe(db, rc));
  if (verdict != "ok") return Fail(db, SQLITE_CORRUPT, "integrity check failed: " + verdict);

  std::string mode;
  rc = Run(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return Fail(db, rc, Describe(db, rc));
  if (mode != "wal") return Fail(db, SQLITE_CANTOPEN, "could not switch to WAL journal (got '" + mode + "')");
  rc = Run(db, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) rc = Run(db, kCreateTable);
  if (rc != SQLITE_OK) return Fail(db, rc, Describe(db, rc));

  // A `prefs` table of some other shape is not our store.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return Fail(db, SQLITE_CORRUPT, "unexpected table layout: " + Describe(db, rc));

  OpenResult result;
  result.outcome = OpenOutcome::Ok;
  result.db = db;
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

std::string MoveAside(const std::string& path, std::string* error) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    *error = "cannot rename " + path + " to " + target + ": " + ec.message();
    return {};
  }
  // A stale log left beside a fresh file would be replayed into it, so it must go too.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      *error = "moved " + path + " to " + target + " but cannot rename its " + suffix + " file: " + ec.message();
      return {};
    }
  }
  return target;
}

}  // namespace sky::prefs_file
