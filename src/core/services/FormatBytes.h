#pragma once

#include <QString>
#include <QtGlobal>

namespace ch {

// A size as text: "0 B" below 1, else the size in the largest unit of 1024 it reaches, with
// exactly two decimals, a blank and the unit ("1.50 KB", "1024.00 KB" for 1048575). The unit is
// found by comparing whole numbers, so exact powers of 1024 never fall to the unit below.
QString formatBytes(qint64 bytes);

} // namespace ch
