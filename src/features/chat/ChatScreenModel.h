#pragma once

#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"
#include "features/chat/ConversationBoundModel.h"
#include "features/chat/MessageListModel.h"
#include "features/common/ConversationRef.h"
#include "models/Server.h"
#include "shared/widgets/message_views/MessageHtml.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace ch {

class ConversationNotifier;

// The chat screen of one conversation (a server channel, or a direct message for the screen of
// direct messages): it keeps the conversation open while it lives and makes it the active one
// while it is shown, hands the message list its rows with the names, permissions and emoji base of the server, and
// carries every action of a row to the conversation. Rows never change the conversation.
class ChatScreenModel : public ConversationBoundModel {
    Q_OBJECT
    QML_ELEMENT
    // "de" shows German dates and texts made here; set from Qt.uiLanguage.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY contextChanged)
    Q_PROPERTY(ch::MessageListModel* messages READ messages CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString typingText READ typingText NOTIFY stateChanged)
    Q_PROPERTY(QString csBaseUrl READ csBaseUrl NOTIFY contextChanged)
    Q_PROPERTY(QString currentUserId READ currentUserId NOTIFY contextChanged)
    // Who is known by which name, as the message texts take it (see MessageViews.render).
    Q_PROPERTY(ch::MemberNames memberNames READ memberNames NOTIFY contextChanged)
    Q_PROPERTY(QStringList selfHeldRoleIds READ selfHeldRoleIds NOTIFY contextChanged)
    // The user's link-preview switch: off, messages show no link cards.
    Q_PROPERTY(bool linkPreviewsEnabled READ linkPreviewsEnabled NOTIFY linkPreviewsChanged)
    // Whether the reader can see the screen now (visible in a window that is neither hidden nor
    // minimised): only then is its conversation the one on screen.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    // The NEW divider goes this long after the reader reached it.
    static constexpr int dividerMs = 10000;

    explicit ChatScreenModel(QObject* parent = nullptr);
    ~ChatScreenModel() override;

    QString language() const { return language_; }
    void setLanguage(const QString& language);
    bool shown() const { return shown_; }
    void setShown(bool shown);

    MessageListModel* messages() { return &list_; }
    bool isLoading() const;
    bool isLoadingOlder() const;
    bool isEmpty() const;
    QString error() const;
    QString typingText() const;
    QString csBaseUrl() const { return context_.csBaseUrl; }
    QString currentUserId() const { return context_.currentUserId.value_or(QString()); }
    MemberNames memberNames() const { return {context_.memberNames}; }
    bool linkPreviewsEnabled() const;
    QStringList selfHeldRoleIds() const { return QStringList(context_.selfHeldRoleIds.cbegin(), context_.selfHeldRoleIds.cend()); }

    Q_INVOKABLE void reply(const QString& messageId);
    Q_INVOKABLE void edit(const QString& messageId);
    Q_INVOKABLE void remove(const QString& messageId);
    Q_INVOKABLE void react(const QString& messageId, const QString& emoji, const QString& emojiId = {});
    Q_INVOKABLE void loadOlder();
    // A failed outgoing message (its row's localId): sent again, or given up.
    Q_INVOKABLE void retrySend(const QString& localId);
    Q_INVOKABLE void discardSend(const QString& localId);
    // The user asked to forward the message (offered in direct messages): the screen around the
    // chat picks the target.
    Q_INVOKABLE void forward(const QString& messageId) { emit forwardRequested(messageId); }
    // User id -> User of people the screen knows (the members of a direct message): their rows
    // show their avatars, and their names (the display name, else the handle).
    Q_INVOKABLE void setKnownUsers(const QVariantMap& users);
    // Shows the translation again when one is held; otherwise asks the server for one into the
    // interface language.
    Q_INVOKABLE void translate(const QString& messageId);
    Q_INVOKABLE void toggleOriginal(const QString& messageId);
    // The reader is at the newest messages: the NEW divider goes 10 s later.
    Q_INVOKABLE void reachedNewest();
    // Whether the list shows its newest end: only then do arrivals let the oldest messages go.
    Q_INVOKABLE void setAtNewest(bool atNewest);
    // The custom emoji id of a picked emoji (group 2 of a custom-emoji token), else "".
    Q_INVOKABLE QString emojiIdOf(const QString& emoji) const;

    // The language code translations are asked in: the chosen interface locale, else the
    // system's, canonical ("iw" becomes "he").
    static QString translationTarget(const std::optional<QString>& chosenLocale);

signals:
    void stateChanged();
    void contextChanged();
    void shownChanged();
    void linkPreviewsChanged();
    // The list should show the divider's row (a new first unread message arrived).
    void dividerPlaced();
    // The user just sent a message in this conversation: the list shows its newest end.
    void ownMessageSent();
    void forwardRequested(const QString& messageId);

private:
    void attachConversation(const ConversationRef& key) override;
    void detachConversation() override;
    void onState();
    void showFailure(const QString& text);
    void refreshContext();
    void markOnScreen();
    void unmarkOnScreen();
    // The server's members as the rows name them (the names the messages carry otherwise).
    void takeMembers(const QList<Member>& members);
    QCoro::Task<void> runTranslation(QString messageId, bool dm);
    ConversationNotifier* notifier() const;

    QString language_;
    bool shown_ = true;
    MessageListModel list_;
    MessageRowContext context_;
    QHash<QString, QString> memberNames_;
    QHash<QString, User> knownUsers_;
    QHash<QString, User> memberUsers_;
    std::optional<QString> lastFirstUnread_;
    std::vector<Subscription> subscriptions_;
    QMetaObject::Connection noticeConnection_;
    QTimer dividerTimer_;
    AliveFlag alive_;
};

} // namespace ch
