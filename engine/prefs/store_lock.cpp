/*
 * Polls a lock file with non-blocking flock calls until it gets an exclusive or shared hold, or
 * time runs out. A failed Acquire leaves no descriptor, Hold::None and a message in problem_.
 * Release, which the destructor and the start of Acquire also run, resets descriptor and hold but
 * keeps that message for the caller to read.
 */
#include "engine/prefs/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace sky::prefs_file {

StoreLock::~StoreLock() { Release(); }

void StoreLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
  fd_ = -1;
  hold_ = Hold::None;
}

void StoreLock::Acquire(const std::string& lockPath, double timeoutSeconds) {
  Release();
  problem_.clear();
  // O_NONBLOCK: a FIFO at this name must not hang the start.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0644);
  // flock needs no write access, so a read-only descriptor can still lock a file that already
  // exists.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = open(lockPath.c_str(), O_RDONLY | flags);
  if (fd_ < 0) {
    problem_ = "cannot open the lock file " + lockPath + ": " + std::strerror(errno);
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem_ = "the lock file " + lockPath + " is not a regular file";
    Release();
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      hold_ = Hold::Exclusive;
      return;
    }
    // Succeeds beside other shared holders; an exclusive holder makes it fail, and the loop tries
    // again.
    if (flock(fd_, LOCK_SH | LOCK_NB) == 0) {
      hold_ = Hold::Shared;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      problem_ = "cannot lock " + lockPath + ": " + std::strerror(errno);
      Release();
      return;
    }
    // Checked after both attempts, so a timeout of 0 still tries each lock once.
    if (std::chrono::steady_clock::now() >= deadline) {
      problem_ = "another process has held " + lockPath + " for longer than " +
                 std::to_string(static_cast<int>(timeoutSeconds)) + " s";
      Release();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void StoreLock::Downgrade() {
  if (hold_ != Hold::Exclusive) return;
  // Exclusive to shared never waits: we are the only holder.
  if (flock(fd_, LOCK_SH) == 0) hold_ = Hold::Shared;
}

}  // namespace sky::prefs_file
