#pragma once

#include <QString>

namespace ch {

// The running operating system's name as the error log and error reports write it:
// "windows", "linux" or "macos" (another system's kernel name otherwise).
QString platformName();

} // namespace ch
