#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The animation registry for the views: the list pickers show, each type's editable fields and
// defaults, the config clean-up before a send, and the local preview.
class SoundboardAnimations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit SoundboardAnimations(QObject* parent = nullptr) : QObject(parent) {}

    // [{id, label}] in registry order, labels in the chosen language.
    Q_INVOKABLE QVariantList animations() const;
    Q_INVOKABLE QString labelOf(const QString& type) const;
    // "sprite" and "text", those the type's editor offers, in that order.
    Q_INVOKABLE QStringList fieldsOf(const QString& type) const;
    Q_INVOKABLE QVariant defaultOf(const QString& type, const QString& key) const;
    Q_INVOKABLE QVariantMap sanitize(const QVariantMap& config) const;
    // The editor's set step: a copy with `value` under `key`, or without the key when it is empty.
    Q_INVOKABLE QVariantMap withField(const QVariantMap& config, const QString& key, const QString& value) const;

    // Shows the animation once on this machine, above every dialog and sheet of the window of
    // `context`; `onDone` (optional) runs once when it ends, or at once for an unknown type.
    Q_INVOKABLE void preview(QQuickItem* context, const QString& type, const QVariantMap& config, const QString& emoji,
                             const QJSValue& onDone = QJSValue());
};

} // namespace ch
