#pragma once

#include <functional>

namespace ch {

// The handle of one listener on an event stream or a provider. Move-only; cancelling happens on
// cancel() or on destruction, whichever comes first, and at most once. Cancelling after the source
// itself is gone is harmless.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> canceller) : cancel_(std::move(canceller)) {}

    Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    ~Subscription() { cancel(); }

    void cancel()
    {
        if (auto c = std::move(cancel_)) {
            cancel_ = nullptr;
            c();
        }
    }

    // True until cancel() ran (the source may still have gone away on its own).
    bool isActive() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

} // namespace ch
