#pragma once

#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

struct MentionInboxItem;
struct MentionsState;

// The mentions page: the inbox as rows, the body to show, and the page's actions. Opening the
// page loads the inbox and then marks everything read; the rows keep their unread look until the
// next load.
class MentionsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    // "de" gives German ages; set from Qt.uiLanguage.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
public:
    explicit MentionsScreenModel(QObject* parent = nullptr);
    ~MentionsScreenModel() override;

    KeyedListModel* rows() { return &rows_; }
    QString body() const;
    bool loadingMore() const;
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    // Each opening: load, then mark everything read.
    Q_INVOKABLE void open();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void dismiss(const QString& mentionId);
    // Selects the row's server when it has one and gives the path to go to; "" when the row leads
    // nowhere.
    Q_INVOKABLE QString jumpTarget(const QString& mentionId);

    // The label of the row's context chip.
    static QString contextLabel(const MentionInboxItem& item);

signals:
    void stateChanged();
    void languageChanged();

private:
    QCoro::Task<void> openTask();
    const MentionInboxItem* find(const QString& mentionId) const;
    void refresh();

    KeyedListModel rows_;
    QString language_;
    std::vector<Subscription> subscriptions_;
};

} // namespace ch
