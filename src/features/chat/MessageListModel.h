#pragma once

#include "features/chat/MessageRows.h"
#include "features/conversation/ConversationState.h"
#include "models/User.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// What the rows need besides the conversation: who reads, the names and records of the members,
// the permissions and where custom emoji come from.
struct MessageRowContext {
    std::optional<QString> currentUserId;
    QHash<QString, QString> memberNames;
    QHash<QString, User> memberUsers;
    qint64 permissions = 0;
    QString serverId;
    QString csBaseUrl;
    bool isDm = false;
    bool canForward = false;
    bool canReport = false;
    std::optional<QString> timezoneId;
    bool german = false;
    QSet<QString> selfHeldRoleIds;
    QSet<QString> friendIds;
    bool operator==(const MessageRowContext&) const = default;
};

// A message's translation as its row shows it.
struct RowTranslation {
    enum class Status { Translating, Failed, Held };
    Status status = Status::Translating;
    QString text;
    QString sourceLanguage;
    bool showOriginal = false;
};

// The rows of one conversation for the list view, newest first (the view grows from the bottom):
// the user's own messages still on their way or failed (below everything the server has), then
// date separators, the NEW divider and messages. A state change becomes row inserts, removals
// and data changes, never a reset, so rows keep their place and their delegates.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the chat screen")
public:
    // EndsGroupRole alone changes when a message continues the group of the one above it: the
    // row above then needs its bottom gap, not every value again.
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, RowRole, EndsGroupRole };

    explicit MessageListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setState(const ConversationState& state);
    void setContext(const MessageRowContext& context);
    void setDividerShown(bool shown);
    bool dividerShown() const { return dividerShown_; }
    void setTranslation(const QString& messageId, std::optional<RowTranslation> translation);
    const RowTranslation* translation(const QString& messageId) const;
    // Forgets every translation (the list is about to show another conversation).
    void clearTranslations() { translations_.clear(); }

    const ConversationState& state() const { return state_; }
    // The message rows (those below the outgoing ones), newest first.
    const QList<MessageRow>& rows() const { return rows_; }
    // The outgoing messages as the rows show them, oldest first (the newest is row 0).
    const QList<OutgoingMessage>& outgoing() const { return outgoing_; }
    // The row of a message, or -1.
    Q_INVOKABLE int rowOf(const QString& messageId) const;
    Q_INVOKABLE int dividerRow() const;

    // The row's values for the delegate (see MessageItem.qml).
    QVariantMap rowValues(const MessageRow& row) const;

private:
    struct Changes {
        QSet<QString> messages;
        QSet<QString> rowsOnly;
    };
    Changes changedIds(const ConversationState& old) const;
    bool onlyAppended(const ConversationState& old) const;
    void appendRows(qsizetype from);
    void rebuild(const std::optional<Changes>& changed);
    void changedMessages(const QSet<QString>& ids);
    void applyOutgoing(const QList<OutgoingMessage>& next);
    // The model index of message row i (the outgoing rows come first).
    QModelIndex rowIndex(int i) const { return index(i + int(outgoing_.size())); }
    QVariantMap outgoingValues(const OutgoingMessage& o) const;

    ConversationState state_;
    MessageRowContext context_;
    QList<MessageRow> rows_;
    QList<OutgoingMessage> outgoing_;
    bool dividerShown_ = false;
    std::optional<QString> readMark_;
    // The zone of the last full build, which the rows of arriving messages follow: finding the
    // device's zone asks the file system each time.
    QTimeZone dayZone_;
    QHash<QString, RowTranslation> translations_;
};

} // namespace ch
