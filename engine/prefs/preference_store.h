// The preference store: everything the game remembers between runs, as typed key-value
// pairs (32-bit int, float, string) in one SQLite file, `<data dir>/prefs.sqlite`.
//
// Until Open() is called the process-wide store lives in memory, so tests and tools need
// no files. Every set or delete is its own committed transaction and is visible at once to
// later reads; a process killed right after a set returns keeps it (see the .cpp for the
// journal settings). A damaged or foreign file is moved aside, never deleted, and the game
// starts on defaults; README.md beside this file lists every rule of opening.
//
// Threading: main thread only. One store object must not be used from two threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace sky {

namespace prefs_file {
class StoreLock;
}

enum class PreferenceType { Int, Float, String };

// Lowercase name of a type: "int", "float", "string".
const char* PreferenceTypeName(PreferenceType type);

// One stored key with its value; only the field that matches `type` is meaningful.
struct PreferenceEntry {
  std::string key;
  PreferenceType type = PreferenceType::Int;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

class PreferenceStore {
 public:
  // The store the game uses, shared by the whole process.
  static PreferenceStore& Instance();

  // A fresh, empty in-memory store (tools and tests may make their own).
  PreferenceStore();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Closes whatever is open (values set in memory before are dropped, not copied) and
  // opens `<dataDir>/prefs.sqlite`, creating the folder (with parents) and the file as
  // needed. A damaged file is renamed to `prefs.sqlite.corrupt-<UTC time>` (a sound
  // database of another program to `prefs.sqlite.foreign-<UTC time>`) and a fresh one is
  // made, with one error line naming both. Returns writable(). When the store cannot be
  // written (see saveProblem()) the game still runs: on the file, if it can be read but
  // not written, or on an in-memory copy of what could be read, else on an empty one.
  bool Open(const std::string& dataDir);

  // True while what is set is kept on disk: a file store whose last write (or the test
  // write when it was opened) went through.
  bool writable() const { return writable_; }
  // True when what it reads came from the data folder's file: the file itself, or the
  // in-memory copy of one that can only be read.
  bool backedByFile() const { return backedByFile_; }
  // Why not, in words, while !writable(): "the data folder ... is read-only", ...
  const std::string& saveProblem() const { return saveProblem_; }

  // Missing keys, and keys holding another type, read as `defaultValue`. Reads never
  // create keys.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // Stores the value under `key`, replacing its old value and type. Returns true when it
  // is kept on disk; a store that cannot be written still holds it for this run when it
  // lives in memory. The first failure is logged, later ones only while writes worked
  // in between.
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);  // no-op when absent; returns as the sets do
  bool DeleteAll();

  // Forces everything written so far into the main database file (a full checkpoint that
  // empties the write-ahead log). Sets are already kept without it; this is the
  // power-loss-safe commit the game asks for at moments that matter.
  void Save();

  // Every stored key with its value, sorted by key (byte order).
  std::vector<PreferenceEntry> Entries() const;

  // The database file in use; empty while the store is in memory.
  const std::string& path() const { return path_; }

 private:
  struct Statements;

  void Close();
  // Falls back to an empty in-memory store; `problem` says why nothing will be kept.
  void OpenInMemory(const std::string& problem);
  // Opens the file (or the in-memory copy) once the lock is held.
  bool OpenFile(const std::string& file, const prefs_file::StoreLock& lock);
  // Reads the file at `file` into memory, touching nothing, when it cannot be used itself;
  // `why` says why nothing will be kept. Returns false (never writable).
  bool ReadCopy(const std::string& file, const std::string& why);
  // Takes ownership of `db` (already opened and checked) and prepares the statements.
  bool Adopt(sqlite3* db, std::string* error);
  // Bookkeeping after a statement that writes ran: true when the change is kept on disk.
  bool Wrote(int rc, const std::string& what);

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::unique_ptr<prefs_file::StoreLock> lock_;
  std::string path_;
  bool onDisk_ = false;  // db_ is the file itself, not memory
  bool backedByFile_ = false;
  bool writable_ = false;
  std::string saveProblem_ = "no data folder has been opened";
};

// Where the game keeps its data: `$XDG_DATA_HOME/skyline`, else
// `$HOME/.local/share/skyline`; empty if neither variable (nor the user's home from the
// password database) is known.
std::string DefaultDataDir();

// What is wrong with `dir` as a data folder named on the command line: "" when it can be
// used (it may not exist yet), else a sentence saying why not (an empty name, which must
// never stand for the default folder, or an existing thing that is not a folder).
std::string DataDirArgumentProblem(const std::string& dir);

}  // namespace sky
