#pragma once

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>
#include <variant>

namespace ch {

// The value of an asynchronous provider: loading, data or error.
template <class T>
class AsyncValue {
public:
    AsyncValue() = default;  // loading
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.v_.template emplace<1>(std::move(value));
        return v;
    }
    static AsyncValue failure(std::exception_ptr error)
    {
        AsyncValue v;
        v.v_.template emplace<2>(std::move(error));
        return v;
    }

    bool isLoading() const { return v_.index() == 0; }
    bool hasValue() const { return v_.index() == 1; }
    bool hasError() const { return v_.index() == 2; }

    // The data; rethrows the error; throws std::logic_error while loading.
    const T& value() const
    {
        if (hasError())
            std::rethrow_exception(std::get<2>(v_));
        if (isLoading())
            throw std::logic_error("[state] value() of an AsyncValue that is still loading");
        return std::get<1>(v_);
    }
    const T* valueOrNull() const { return hasValue() ? &std::get<1>(v_) : nullptr; }
    T valueOr(T fallback) const { return hasValue() ? std::get<1>(v_) : std::move(fallback); }
    std::exception_ptr error() const { return hasError() ? std::get<2>(v_) : nullptr; }
    // what() of the error, or an empty text.
    QString errorMessage() const
    {
        if (!hasError())
            return {};
        try {
            std::rethrow_exception(std::get<2>(v_));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
    }

    // Same kind and, for data, equal values; errors compare by identity.
    bool operator==(const AsyncValue& other) const
        requires std::equality_comparable<T>
    {
        return v_ == other.v_;
    }

private:
    std::variant<std::monostate, T, std::exception_ptr> v_;
};

} // namespace ch
