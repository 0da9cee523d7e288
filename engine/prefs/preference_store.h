// The preference store: everything the game remembers between runs, as typed key-value
// pairs (32-bit int, float, string) in one SQLite file, `<data dir>/prefs.sqlite`.
//
// Until Open() is called the process-wide store lives in memory, so tests and tools need
// no files. Every set or delete is its own committed transaction and is visible at once to
// later reads; a process killed right after a set returns keeps it (see the .cpp for the
// journal settings). A damaged file is moved aside, never deleted, and the game starts on
// defaults.
//
// Threading: main thread only. One store object must not be used from two threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace sky {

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
  // needed. A damaged file is renamed to `prefs.sqlite.corrupt-<UTC time>` and a fresh one
  // is made; that still counts as success. Returns false, with an error line, when no file store could be opened: the
  // store is then a fresh in-memory one and the file, if any, is left untouched.
  bool Open(const std::string& dataDir);

  // Missing keys, and keys holding another type, read as `defaultValue`. Reads never
  // create keys.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // Stores the value under `key`, replacing its old value and type.
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);  // no-op when absent
  void DeleteAll();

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
  void OpenInMemory();
  // Takes ownership of `db` (already opened and checked) and prepares the statements.
  bool Adopt(sqlite3* db, std::string* error);

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::string path_;
};

// Where the game keeps its data: `$XDG_DATA_HOME/skyline`, else
// `$HOME/.local/share/skyline`; empty if neither variable (nor the user's home from the
// password database) is known.
std::string DefaultDataDir();

}  // namespace sky
