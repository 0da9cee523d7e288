// Opening the preference store's database file: look at what is at the path before SQLite
// does (only regular files are opened), check it is a sound SQLite database holding our
// schema and nothing else, set its journal up, find out whether it can be written, and
// move a damaged or foreign file aside (never delete it). Internal to engine/prefs.
// Main thread only.
#pragma once

#include <string>

struct sqlite3;

namespace sky::prefs_file {

enum class OpenOutcome {
  Ok,       // `db` is open and checked, with the table in place
  Damaged,  // not a usable store of ours: not a regular file, not a database, corrupt,
            // unreadable header, or any open failure other than the ones below
  Foreign,  // a sound SQLite database, but not ours (other tables, or `prefs` of another shape)
  Failed,   // could not be looked at for a passing reason (busy, locked, out of memory or
            // disk, no permission): the file must be left as it is
};

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Failed;
  sqlite3* db = nullptr;     // owned by the caller when outcome is Ok, else null
  std::string error;         // what went wrong, for the log
  bool writable = false;     // Ok only: a test write went through
  std::string writeProblem;  // Ok only: why it did not
};

// "" when `path` and its -wal and -shm files are each absent or a regular file; else what
// is wrong ("prefs.sqlite-wal is a directory").
std::string NotRegularFile(const std::string& path);

// Opens (creating if absent) and checks the database at `path` for reading and writing,
// in WAL mode. `path` must have passed NotRegularFile.
OpenResult OpenChecked(const std::string& path);

// Reads the existing store at `path` through a read-only connection (the file is never
// changed; SQLite may make its shared-memory index beside it if the folder allows) into a
// fresh in-memory database, which is returned as `db`.
OpenResult OpenCopyInMemory(const std::string& path);

// Opens a fresh in-memory database with the table in place; null on failure.
sqlite3* OpenMemory(std::string* error);

// Renames `path` to `path.<label>-<UTC time>` (with a counter if that name is taken), and
// its -wal and -shm files, if present, to the same name plus "-wal" / "-shm" so the set can
// still be opened together for inspection. Nothing is opened or changed. Returns the new
// name of the main file, or an empty string with `error` set.
std::string MoveAside(const std::string& path, const std::string& label, std::string* error);

// The one table every store holds; `type` is the stored code of the value's type.
inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

}  // namespace sky::prefs_file
