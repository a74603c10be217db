#pragma once

#include <memory>

namespace ch {

class AliveFlag;

// A weak observer of an owner's lifetime. Coroutines and deferred callbacks copy one before they
// suspend and test it after every resumption: once the owner has been disposed the token answers
// false and the late result is dropped. Copying and testing never touch the owner itself.
class AliveToken {
public:
    AliveToken() = default;

    bool isAlive() const { return !weak_.expired(); }
    explicit operator bool() const { return isAlive(); }

private:
    friend class AliveFlag;
    explicit AliveToken(std::weak_ptr<const void> weak) : weak_(std::move(weak)) {}
    std::weak_ptr<const void> weak_;
};

// Held by the owner; kill() (or destruction) makes every token handed out so far answer false.
class AliveFlag {
public:
    AliveFlag() : flag_(std::make_shared<char>(0)) {}
    AliveFlag(const AliveFlag&) = delete;
    AliveFlag& operator=(const AliveFlag&) = delete;

    AliveToken token() const { return AliveToken(flag_); }
    bool isAlive() const { return flag_ != nullptr; }
    void kill() { flag_.reset(); }

private:
    std::shared_ptr<const void> flag_;
};

} // namespace ch
