#pragma once

#include <QString>

#include <stdexcept>

namespace ch {

// A failure of the cache database: the file could not be opened, a statement failed, a row broke
// a constraint or a read met a value it cannot use. `code` is SQLite's result code when the
// failure came from SQLite (0 otherwise).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code)
    {
    }

    const QString& message() const { return message_; }
    int code() const { return code_; }
    // SQLite's primary result code (the low byte of an extended code).
    int primaryCode() const { return code_ & 0xff; }

private:
    QString message_;
    int code_;
};

} // namespace ch
