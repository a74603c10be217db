#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The shell's layout choice by the width of the view: desktop at 1200 logical pixels or more,
// else tablet; mobile only when there is no width.
enum class LayoutBreakpoint { mobile, tablet, desktop };
LayoutBreakpoint breakpointOf(std::optional<double> width);
// "LayoutBreakpoint.desktop" and so on.
QString toString(LayoutBreakpoint breakpoint);

// The widths of the channel sidebar, the member panel and the friends list, and whether the
// member panel shows. The setters hold the widths within 160..420; a stored value is taken as it
// is at load (and shown clamped by the layout).
struct LayoutPrefs {
    static constexpr double minWidth = 160;
    static constexpr double maxWidth = 420;

    double channelWidth = 240;
    double memberWidth = 240;
    double friendsWidth = 260;
    bool memberPanelVisible = true;

    static double clampWidth(double width);
    bool operator==(const LayoutPrefs&) const = default;
};

// Starts at the defaults and reads the four keys in a microtask (a key that is absent, or not a
// finite number or a truth value, keeps its default). Each setter replaces the state at once and
// writes its key without waiting; a failed write is not reported.
class LayoutPrefsNotifier : public Notifier<LayoutPrefs> {
    Q_OBJECT
public:
    explicit LayoutPrefsNotifier(Ref& ref);

    void setChannelWidth(double width);
    void setMemberWidth(double width);
    void setFriendsWidth(double width);
    void setMemberPanelVisible(bool visible);

    static const QString channelWidthKey;
    static const QString memberWidthKey;
    static const QString friendsWidthKey;
    static const QString memberVisibleKey;

private:
    void load();
    // Clamps, replaces the state, then writes the key without waiting.
    void setWidth(double LayoutPrefs::*field, const QString& key, double width);
    Ref& ref_;
};

inline const NotifierProvider<LayoutPrefsNotifier> layoutPrefsProvider{
    "layoutPrefsProvider", [](Ref& ref) { return std::make_unique<LayoutPrefsNotifier>(ref); }};

// QML's view of the layout preferences (the `LayoutPreferences` singleton of CorvidHall.Layout).
// Each property has its own change signal, emitted only when that value changes, so a view that
// reads only the widths is not touched by a change of the member panel's visibility, and the
// other way round.
class LayoutPreferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double channelWidth READ channelWidth NOTIFY channelWidthChanged)
    Q_PROPERTY(double memberWidth READ memberWidth NOTIFY memberWidthChanged)
    Q_PROPERTY(double friendsWidth READ friendsWidth NOTIFY friendsWidthChanged)
    Q_PROPERTY(bool memberPanelVisible READ memberPanelVisible NOTIFY memberPanelVisibleChanged)
    Q_PROPERTY(double minWidth READ minWidth CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
public:
    explicit LayoutPreferences(QObject* parent = nullptr);
    // Tests give their own container.
    explicit LayoutPreferences(ProviderContainer& container, QObject* parent = nullptr);

    double channelWidth() const { return prefs_.channelWidth; }
    double memberWidth() const { return prefs_.memberWidth; }
    double friendsWidth() const { return prefs_.friendsWidth; }
    bool memberPanelVisible() const { return prefs_.memberPanelVisible; }
    static double minWidth() { return LayoutPrefs::minWidth; }
    static double maxWidth() { return LayoutPrefs::maxWidth; }

    Q_INVOKABLE void setChannelWidth(double width);
    Q_INVOKABLE void setMemberWidth(double width);
    Q_INVOKABLE void setFriendsWidth(double width);
    Q_INVOKABLE void setMemberPanelVisible(bool visible);
    Q_INVOKABLE double clampWidth(double width) const { return LayoutPrefs::clampWidth(width); }
    // 0 mobile, 1 tablet, 2 desktop; a width below 0 stands for no width.
    Q_INVOKABLE int breakpointOf(double width) const;

signals:
    void channelWidthChanged();
    void memberWidthChanged();
    void friendsWidthChanged();
    void memberPanelVisibleChanged();

private:
    void take(const LayoutPrefs& next);
    LayoutPrefsNotifier& notifier();

    ProviderContainer* container_ = nullptr;
    LayoutPrefs prefs_;
    Subscription subscription_;
};

} // namespace ch
