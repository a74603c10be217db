#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ch {

// Sees every key press of the application while it lives (whatever has the focus) and never
// consumes one: each combination that is not a modifier alone is reported in the binding's JSON
// form ({"keyId", "ctrl", "shift", "alt", "meta"}). Repeats and releases are ignored.
class HotkeyCapture : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit HotkeyCapture(QObject* parent = nullptr);
    ~HotkeyCapture() override;

    // The display text of a binding in its JSON form; empty for none.
    Q_INVOKABLE QString labelOf(const QVariant& binding) const;

signals:
    void captured(const QVariantMap& binding);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ch
