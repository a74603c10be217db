/*
 * Creating the Theme object also installs the tool tip look; styleToolTip() forwards to the same
 * helper.
 */
#include "core/theme/ThemeObject.h"

#include "core/theme/ToolTipTheming.h"

namespace ch {

ThemeObject* ThemeObject::create(QQmlEngine* engine, QJSEngine*)
{
    ToolTipTheming::install(engine);
    return new ThemeObject;
}

bool ThemeObject::styleToolTip(QObject* tip) const
{
    return ToolTipTheming::style(tip);
}

} // namespace ch
