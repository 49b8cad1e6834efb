// One running game per data folder: an advisory lock (flock) on a file in the folder, held for
// as long as this object lives. The kernel lets go of it when the process ends in any way, so a
// killed game never keeps the next one out.
#pragma once

#include <string>

namespace kestra {

class InstanceLock {
  public:
    static constexpr const char* kFileName = "kestra.lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of `folder` (which must exist). False, with the reason in `error`, when
    // another process holds it or the lock file cannot be opened.
    bool Acquire(const std::string& folder, std::string* error);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace kestra
