/*
 * Forwards the build texts of BuildInfo to QML unchanged, asking for them on each call and storing
 * none.
 */
#include "shared/widgets/BuildInfoObject.h"

#include "core/utils/BuildInfo.h"

namespace ch {

QString BuildInfoObject::appName() const { return BuildInfo::appName(); }
QString BuildInfoObject::fullDisplayString() const { return BuildInfo::fullDisplayString(); }
QString BuildInfoObject::applicationTitle() const { return BuildInfo::applicationTitle(); }

} // namespace ch
