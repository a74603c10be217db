#pragma once

#include <QObject>

#include <functional>

namespace ch {

// Calls rebuild after the application's texts changed language (a translator was installed or
// removed), for as long as owner lives, so that C++ code that made texts with tr() makes them
// again. One switch installs several translators; their events are answered once, on the next
// turn of the event loop.
void onLanguageChange(QObject* owner, std::function<void()> rebuild);

} // namespace ch
