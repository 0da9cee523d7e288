// Opening the preference store's database file: open it, check it is a sound SQLite
// database holding our table, set its journal up, and move a damaged file aside (never
// delete it) so the game can start again on defaults. Internal to engine/prefs.
// Main thread only.
#pragma once

#include <string>

struct sqlite3;

namespace sky::prefs_file {

enum class OpenOutcome {
  Ok,       // `db` is open, checked, in WAL mode, with the table in place
  Damaged,  // the file is not a usable store (not a database, corrupt, foreign table)
  Failed,   // could not be opened for another reason (permissions, locks, disk): leave it
};

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Failed;
  sqlite3* db = nullptr;  // owned by the caller when outcome is Ok, else null
  std::string error;      // what went wrong, for the log
};

// Opens (creating if absent) and checks the database at `path`.
OpenResult OpenChecked(const std::string& path);

// Opens a fresh in-memory database with the table in place; null on failure.
sqlite3* OpenMemory(std::string* error);

// Renames `path` to `path.corrupt-<UTC time>` (with a counter if that name is taken), and
// its -wal and -shm files, if present, to the same name plus "-wal" / "-shm" so the set can
// still be opened together for inspection. Returns the new name of the main file, or an
// empty string with `error` set.
std::string MoveAside(const std::string& path, std::string* error);

// The one table every store holds; `type` is the stored code of the value's type.
inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

}  // namespace sky::prefs_file
