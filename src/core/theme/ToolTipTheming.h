#pragma once

#include <QObject>

class QQmlEngine;

namespace ch {

// Gives every tool tip of an engine the client's look (ToolTipLook.qml) instead of the style's
// grey bubble. The style makes the one tool tip that the attached ToolTip properties share the
// first time one shows, as a child of the engine: the engine's watcher styles it right there,
// before it shows. Tool tips made in place (AppToolTip) ask for the look themselves.
class ToolTipTheming : public QObject {
    Q_OBJECT

public:
    // Watches `engine` for its shared tool tip; once per engine.
    static void install(QQmlEngine* engine);
    // Puts the look on `tip` (a ToolTip of an engine; `shared`: the style's shared one); false
    // when the look cannot be made.
    static bool style(QObject* tip, bool shared = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolTipTheming(QQmlEngine* engine);
    QObject* look();

    QQmlEngine* engine_;
    QObject* look_ = nullptr;
};

} // namespace ch
