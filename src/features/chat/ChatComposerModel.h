#pragma once

#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"
#include "features/chat/ConversationBoundModel.h"
#include "features/conversation/ConversationRef.h"
#include "models/Channel.h"
#include "models/CustomEmoji.h"
#include "models/DmChannel.h"
#include "models/Message.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QObject>
#include <QTextDocumentFragment>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace ch {

class AttachmentUploadStateNotifier;
class ConversationNotifier;

// What the composer of one conversation is given and where its actions go: the message being
// edited or replied to, the pending uploads, the user's rights and limits, the custom emoji and
// the mention source of a server channel or a direct message; sending, saving an edit, typing
// notices and the pending list's operations. Keeps the draft of every conversation while the
// user looks elsewhere.
class ChatComposerModel : public ConversationBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap editingMessage READ editingMessage NOTIFY conversationChanged)
    Q_PROPERTY(QVariantMap replyingTo READ replyingTo NOTIFY conversationChanged)
    Q_PROPERTY(QVariantList pendingAttachments READ pendingAttachments NOTIFY pendingChanged)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY contextChanged)
    Q_PROPERTY(bool canAttach READ canAttach NOTIFY contextChanged)
    Q_PROPERTY(bool voiceMessagesEnabled READ voiceMessagesEnabled NOTIFY contextChanged)
    Q_PROPERTY(int maxVoiceMs READ maxVoiceMs NOTIFY contextChanged)
    Q_PROPERTY(QVariant customEmojis READ customEmojis NOTIFY emojiChanged)
    // The server's own emoji first, then the other usable ones (QList<CustomEmoji>).
    Q_PROPERTY(QVariant allEmoji READ allEmoji NOTIFY emojiChanged)
    Q_PROPERTY(QString emojiBaseUrl READ emojiBaseUrl NOTIFY contextChanged)
    Q_PROPERTY(bool hasMentionSource READ hasMentionSource NOTIFY contextChanged)
    Q_PROPERTY(bool includeRoleMentions READ includeRoleMentions NOTIFY keyChanged)
    Q_PROPERTY(QVariantMap authorNames READ authorNames NOTIFY contextChanged)
public:
    explicit ChatComposerModel(QObject* parent = nullptr);
    ~ChatComposerModel() override;

    QVariantMap editingMessage() const;
    QVariantMap replyingTo() const;
    QVariantList pendingAttachments() const;
    bool canWrite() const;
    bool canAttach() const;
    bool voiceMessagesEnabled() const;
    int maxVoiceMs() const;
    QVariant customEmojis() const { return QVariant::fromValue(serverEmoji_); }
    QVariant allEmoji() const { return QVariant::fromValue(allEmoji_); }
    QString emojiBaseUrl() const;
    bool hasMentionSource() const;
    bool includeRoleMentions() const { return !isDm(); }
    QVariantMap authorNames() const;

    // The mention candidates for what was typed after "@", in the source's order, at most 8
    // after the roles are left out where they may not be offered.
    Q_INVOKABLE QVariantList mentionCandidates(const QString& query) const;

    Q_INVOKABLE void send(const QString& text, const QStringList& attachmentIds, bool gamble);
    Q_INVOKABLE void saveEdit(const QString& text, const QVariant& removeAttachmentIds);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void cancelReply();
    // Starts editing the newest own message that is not deleted; false when there is none.
    Q_INVOKABLE bool editLastOwn();
    Q_INVOKABLE void typing();
    Q_INVOKABLE void typingStopped() {}
    // Files the user picked or dropped (local paths or file: URLs).
    Q_INVOKABLE void addFiles(const QVariantList& files);
    Q_INVOKABLE void removePending(const QString& localId);
    Q_INVOKABLE void clearPending();
    Q_INVOKABLE QStringList attachmentIdsForSend() const;
    // Hears the rolled emoji of a send made for this composer (the voice bar's too) and raises
    // raritiesRolled while the composer lives.
    std::function<void(const QList<EmojiRoll>&)> rollsCallback();

    // The unsent text of the conversation, kept while the user is elsewhere.
    Q_INVOKABLE void saveDraft(QTextDocument* document);
    Q_INVOKABLE void saveDraftOf(QObject* quickTextDocument);
    Q_INVOKABLE bool restoreDraftInto(QObject* quickTextDocument);

signals:
    // Emoji of a send from this composer rolled above "standard" (maps of name, rarity, grapheme).
    void raritiesRolled(const QVariantList& rolls);
    void conversationChanged();
    void pendingChanged();
    void contextChanged();
    void emojiChanged();

private:
    void attachConversation(const ConversationRef& key) override;
    void detachConversation() override;
    void refreshEmoji();
    QCoro::Task<void> loadServerEmoji(QString serverId);
    ConversationNotifier* conversation() const;
    AttachmentUploadStateNotifier* uploads() const;
    const Channel* channel() const;

    std::vector<Subscription> subscriptions_;
    QMetaObject::Connection noticeConnection_;
    QList<CustomEmoji> serverEmoji_;
    QList<CustomEmoji> allEmoji_;
    AliveFlag alive_;
};

} // namespace ch
