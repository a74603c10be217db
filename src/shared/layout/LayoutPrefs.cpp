/*
 * Keeps the panel widths and the member panel's visibility, stores them, and offers them to QML. A
 * change from QML goes through LayoutPreferences to LayoutPrefsNotifier, which replaces its state
 * and writes the key; the new state comes back through the subscription to take(), which updates
 * the copy QML reads and emits the signals. The notifier's state is thus the one source, and the
 * QML object never edits its copy directly.
 */
#include "shared/layout/LayoutPrefs.h"

#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <cmath>

namespace ch {

LayoutBreakpoint breakpointOf(std::optional<double> width)
{
    if (!width)
        return LayoutBreakpoint::mobile;
    // 1199.5 is still tablet and 1200 is desktop; there is no lower bound, so a width of 0 is
    // tablet too.
    return *width >= 1200 ? LayoutBreakpoint::desktop : LayoutBreakpoint::tablet;
}

QString toString(LayoutBreakpoint breakpoint)
{
    switch (breakpoint) {
    case LayoutBreakpoint::mobile:
        return QStringLiteral("LayoutBreakpoint.mobile");
    case LayoutBreakpoint::tablet:
        return QStringLiteral("LayoutBreakpoint.tablet");
    case LayoutBreakpoint::desktop:
        break;
    }
    return QStringLiteral("LayoutBreakpoint.desktop");
}

double LayoutPrefs::clampWidth(double width)
{
    // std::clamp would let NaN through. Here positive infinity gives 420, while NaN and negative
    // infinity fail the comparison and give 160; a finite 500 becomes 420.
    if (!std::isfinite(width))
        return width > 0 ? maxWidth : minWidth;
    return std::clamp(width, minWidth, maxWidth);
}

const QString LayoutPrefsNotifier::channelWidthKey = QStringLiteral("layout_channel_width");
const QString LayoutPrefsNotifier::memberWidthKey = QStringLiteral("layout_member_width");
const QString LayoutPrefsNotifier::friendsWidthKey = QStringLiteral("layout_friends_width");
const QString LayoutPrefsNotifier::memberVisibleKey = QStringLiteral("layout_member_visible");

LayoutPrefsNotifier::LayoutPrefsNotifier(Ref& ref) : Notifier(LayoutPrefs{}), ref_(ref)
{
    // The token guards against the notifier being destroyed before the microtask runs.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            load();
    });
}

void LayoutPrefsNotifier::load()
{
    const std::shared_ptr<PreferenceStore> store = ref_.read(preferenceStoreProvider);
    const auto width = [&](const QString& key, double fallback) {
        const std::optional<double> stored = store->getDouble(key);
        // Only non-finite values are refused here, so a stored 900 enters the state as 900.
        return stored && std::isfinite(*stored) ? *stored : fallback;
    };
    LayoutPrefs next;
    next.channelWidth = width(channelWidthKey, next.channelWidth);
    next.memberWidth = width(memberWidthKey, next.memberWidth);
    next.friendsWidth = width(friendsWidthKey, next.friendsWidth);
    next.memberPanelVisible = store->getBool(memberVisibleKey).value_or(next.memberPanelVisible);
    setState(next);
}

// The member pointer picks the width to change, so the three setters share one path. The clamped
// value is what gets stored: 100 is saved as 160.
void LayoutPrefsNotifier::setWidth(double LayoutPrefs::*field, const QString& key, double width)
{
    LayoutPrefs next = state();
    next.*field = LayoutPrefs::clampWidth(width);
    setState(next);
    ref_.read(preferenceStoreProvider)->setDouble(key, next.*field);
}

void LayoutPrefsNotifier::setChannelWidth(double width)
{
    setWidth(&LayoutPrefs::channelWidth, channelWidthKey, width);
}

void LayoutPrefsNotifier::setMemberWidth(double width)
{
    setWidth(&LayoutPrefs::memberWidth, memberWidthKey, width);
}

void LayoutPrefsNotifier::setFriendsWidth(double width)
{
    setWidth(&LayoutPrefs::friendsWidth, friendsWidthKey, width);
}

void LayoutPrefsNotifier::setMemberPanelVisible(bool visible)
{
    LayoutPrefs next = state();
    next.memberPanelVisible = visible;
    setState(next);
    ref_.read(preferenceStoreProvider)->setBool(memberVisibleKey, visible);
}

LayoutPreferences::LayoutPreferences(QObject* parent) : LayoutPreferences(ProviderContainer::app(), parent) {}

LayoutPreferences::LayoutPreferences(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    // FireImmediately delivers the current state during construction, so prefs_ is filled before
    // QML reads it.
    subscription_ = container.listen(
        layoutPrefsProvider, [this](const LayoutPrefs*, const LayoutPrefs& next) { take(next); },
        ListenMode::FireImmediately);
}

LayoutPrefsNotifier& LayoutPreferences::notifier()
{
    return container_->read(layoutPrefsProvider.notifier());
}

void LayoutPreferences::take(const LayoutPrefs& next)
{
    // The old values are kept for comparison and prefs_ is replaced before the first signal, so a
    // handler that reads any property sees the complete new state.
    const LayoutPrefs previous = prefs_;
    prefs_ = next;
    if (previous.channelWidth != next.channelWidth)
        emit channelWidthChanged();
    if (previous.memberWidth != next.memberWidth)
        emit memberWidthChanged();
    if (previous.friendsWidth != next.friendsWidth)
        emit friendsWidthChanged();
    if (previous.memberPanelVisible != next.memberPanelVisible)
        emit memberPanelVisibleChanged();
}

void LayoutPreferences::setChannelWidth(double width)
{
    notifier().setChannelWidth(width);
}

void LayoutPreferences::setMemberWidth(double width)
{
    notifier().setMemberWidth(width);
}

void LayoutPreferences::setFriendsWidth(double width)
{
    notifier().setFriendsWidth(width);
}

void LayoutPreferences::setMemberPanelVisible(bool visible)
{
    notifier().setMemberPanelVisible(visible);
}

int LayoutPreferences::breakpointOf(double width) const
{
    // -1 gives 0 (mobile), 0 gives 1 (tablet) and 1200 gives 2 (desktop). The numbers follow the
    // order of the enum, so reordering it changes what QML receives.
    return int(ch::breakpointOf(width < 0 ? std::nullopt : std::optional<double>(width)));
}

} // namespace ch
