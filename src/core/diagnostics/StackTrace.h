#pragma once

#include <QString>

#include <exception>

namespace ch {

// A backtrace of the calling thread, one frame a line, innermost first, without the first
// `skipFrames` frames (this function itself is always left out). Empty where the platform
// offers no cheap way to get one.
QString captureStackTrace(int skipFrames = 0);

// The type name and the text of an exception, for log lines and error reports.
struct ExceptionDescription {
    QString type;     // e.g. "std::runtime_error"; "Unknown" when it cannot be told
    QString message;  // what() for standard exceptions
    // "type: message", or only the type when there is no message.
    QString text() const;
};
ExceptionDescription describeException(std::exception_ptr error);

} // namespace ch
