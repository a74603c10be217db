#pragma once

// Battery reports: one process-wide slot for the sink that takes a battery report (a JSON
// object), and the sender that fills it. The sender posts a report only while the user has
// consented to diagnostics and is signed in, without waiting and ignoring the outcome; otherwise
// the report is dropped. Nothing on the desktop samples the battery, so the sink stays unused
// here unless a sampler is added.

#include "core/state/ProviderContainer.h"

#include <QJsonObject>

#include <functional>

namespace ch {

using BatterySink = std::function<void(const QJsonObject&)>;

void setBatterySink(BatterySink sink);
void unsetBatterySink();
// Hands a report to the sink, if one is set (the sampler's side; on the UI thread).
void submitBatteryReport(const QJsonObject& report);
bool hasBatterySink();

// Installs the sink while it lives (kept alive by the root view).
struct BatteryReportSender {
    bool operator==(const BatteryReportSender&) const = default;
};
BatteryReportSender buildBatteryReportSender(Ref& ref);

inline const Provider<BatteryReportSender> batteryReportSenderProvider{
    "batteryReportSenderProvider", [](Ref& ref) { return buildBatteryReportSender(ref); }};

} // namespace ch
