#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The vanity slug field of one server card: the operator's text (kept through reloads once
// edited), the format check before anything is sent, the save, and the second save with the
// override after the operator confirmed a protected name.
class VanitySlugModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId MEMBER serverId_ NOTIFY changed)
    // The slug the server has now; taken into the field unless the operator edited it.
    Q_PROPERTY(QString currentSlug READ currentSlug WRITE setCurrentSlug NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    explicit VanitySlugModel(QObject* parent = nullptr);

    void setContainer(ProviderContainer* container) { container_ = container; }
    QString currentSlug() const { return currentSlug_; }
    void setCurrentSlug(const QString& slug);
    QString text() const { return text_; }
    // The operator typing.
    void setText(const QString& text);
    bool saving() const { return saving_; }
    bool edited() const { return edited_; }
    QString error() const { return error_; }

    Q_INVOKABLE void save(bool overrideReserved = false);

signals:
    void changed();
    // The service keeps this name for itself: the view asks whether to set it anyway.
    void reservedAsked(const QString& slug);

private:
    QCoro::Task<void> runSave(QString serverId, QString slug, bool overrideReserved);
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    QString serverId_;
    QString currentSlug_;
    QString text_;
    bool saving_ = false;
    bool edited_ = false;
    QString error_;
};

} // namespace ch
