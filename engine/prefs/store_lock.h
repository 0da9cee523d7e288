// The lock file beside the preference store, `prefs.sqlite.lock`: it decides which process
// may call the store damaged and move it aside. Every process holds a shared lock while it
// has the store open; a process opening the store takes the exclusive lock when it can get
// it, which means nobody else has the store open. Only that process may move the file
// aside, so a store another process has open and writes to is never moved under its feet,
// and two processes opening a damaged store at once agree on one fresh store.
// The lock file is never removed (removing lock files races with their users).
// Main thread only.
#pragma once

#include <string>

namespace sky::prefs_file {

class StoreLock {
 public:
  enum class Hold {
    None,       // no lock: see problem()
    Shared,     // others have the store open: look, but move nothing
    Exclusive,  // nobody else has the store open: damage may be moved aside
  };

  StoreLock() = default;
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Opens (creating if it can) the lock file and takes the exclusive lock if it is free,
  // else the shared one, waiting up to `timeoutSeconds` while another process holds the
  // exclusive lock. Never blocks on a FIFO or follows a symbolic link.
  void Acquire(const std::string& lockPath, double timeoutSeconds);
  // From exclusive to shared, once the store is open and checked.
  void Downgrade();
  void Release();

  Hold hold() const { return hold_; }
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  Hold hold_ = Hold::None;
  std::string problem_;
};

}  // namespace sky::prefs_file
