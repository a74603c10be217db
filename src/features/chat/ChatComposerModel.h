#pragma once

#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"
#include "features/chat/ConversationBoundModel.h"
#include "features/chat/EmojiTextEditingController.h"
#include "features/common/ConversationRef.h"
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
// notices and the pending list's operations. Decides what the composer's Enter and send button
// do, follows the conversation into and out of edit mode with the unsent text set aside, and
// keeps the draft of every conversation while the user looks elsewhere: the view only shows
// and asks.
class ChatComposerModel : public ConversationBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap editingMessage READ editingMessage NOTIFY conversationChanged)
    Q_PROPERTY(QVariantMap replyingTo READ replyingTo NOTIFY conversationChanged)
    // The reply bar's line: the author's name and the quote (cut to 80 units), or "Message
    // deleted"; empty while not replying.
    Q_PROPERTY(QString replyHeaderText READ replyHeaderText NOTIFY conversationChanged)
    Q_PROPERTY(QVariantList pendingAttachments READ pendingAttachments NOTIFY pendingChanged)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY contextChanged)
    Q_PROPERTY(bool canAttach READ canAttach NOTIFY contextChanged)
    // Room for one more attachment in the pending list.
    Q_PROPERTY(bool canAttachMore READ canAttachMore NOTIFY pendingChanged)
    Q_PROPERTY(bool voiceMessagesEnabled READ voiceMessagesEnabled NOTIFY contextChanged)
    Q_PROPERTY(int maxVoiceMs READ maxVoiceMs NOTIFY contextChanged)
    Q_PROPERTY(QVariant customEmojis READ customEmojis NOTIFY emojiChanged)
    // The server's own emoji first, then the other usable ones (QList<CustomEmoji>).
    Q_PROPERTY(QVariant allEmoji READ allEmoji NOTIFY emojiChanged)
    Q_PROPERTY(QString emojiBaseUrl READ emojiBaseUrl NOTIFY contextChanged)
    Q_PROPERTY(bool hasMentionSource READ hasMentionSource NOTIFY contextChanged)
    Q_PROPERTY(bool includeRoleMentions READ includeRoleMentions NOTIFY keyChanged)
    Q_PROPERTY(QVariantMap authorNames READ authorNames NOTIFY contextChanged)
    // The text of the input (custom emoji and mention chips), owned by this model.
    Q_PROPERTY(ch::EmojiTextEditingController* controller READ controller CONSTANT)
    // The input shows an edited message (the draft is set aside meanwhile).
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY inputChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY inputChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY inputChanged)
    Q_PROPERTY(bool gamble READ gamble WRITE setGamble NOTIFY inputChanged)
    // The edited message's attachments the user has not removed from the edit ({id, fileName,
    // contentType}).
    Q_PROPERTY(QVariantList keptAttachments READ keptAttachments NOTIFY inputChanged)
public:
    explicit ChatComposerModel(QObject* parent = nullptr);
    ~ChatComposerModel() override;

    QVariantMap editingMessage() const;
    QVariantMap replyingTo() const;
    QString replyHeaderText() const;
    QVariantList pendingAttachments() const;
    bool canWrite() const;
    bool canAttach() const;
    bool canAttachMore() const;
    bool voiceMessagesEnabled() const;
    int maxVoiceMs() const;
    QVariant customEmojis() const { return QVariant::fromValue(serverEmoji_); }
    QVariant allEmoji() const { return QVariant::fromValue(allEmoji_); }
    QString emojiBaseUrl() const;
    bool hasMentionSource() const;
    bool includeRoleMentions() const { return !isDm(); }
    QVariantMap authorNames() const;
    EmojiTextEditingController* controller() const { return controller_; }
    bool isEditing() const { return !editingId_.isEmpty(); }
    // Something other than white space is typed.
    bool hasText() const;
    // Not editing: text or uploads ready to go. Editing: also when the message keeps or drops
    // attachments of its own (a save of those alone is refused by submit all the same).
    bool canSend() const;
    bool gamble() const { return gamble_; }
    void setGamble(bool on);
    QVariantList keptAttachments() const;

    // The mention candidates for what was typed after "@", in the source's order, at most 8
    // after the roles are left out where they may not be offered.
    Q_INVOKABLE QVariantList mentionCandidates(const QString& query) const;

    // Enter or the send button: sends the text with the uploads that are ready, or saves the
    // edit (new uploads are no part of it and stay in the tray), or does nothing when there is
    // nothing to send or save and leaves the text as it is. True when something went; the input
    // is then empty, the removed attachments forgotten and the gamble toggle off.
    Q_INVOKABLE bool submit();
    // Brings the input in line with the conversation's edit state: entering an edit sets the
    // unsent text aside and fills the input with the message, another message replaces it,
    // leaving puts the unsent text back. True when the input's text was replaced.
    Q_INVOKABLE bool followEditing();
    // Drops one of the edited message's own attachments from the edit.
    Q_INVOKABLE void removeExistingAttachment(const QString& attachmentId);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void cancelReply();
    // Starts editing the newest own message that is not deleted; false when there is none.
    Q_INVOKABLE bool editLastOwn();
    // The user changed the input by typing: while not editing, text in the input tells the
    // conversation that the user is typing (the conversation spaces the notices out).
    Q_INVOKABLE void textEdited();
    // Files the user picked or dropped (local paths or file: URLs).
    Q_INVOKABLE void addFiles(const QVariantList& files);
    Q_INVOKABLE void removePending(const QString& localId);
    Q_INVOKABLE void clearPending();
    Q_INVOKABLE QStringList attachmentIdsForSend() const;
    // Hears the rolled emoji of a send made for this composer (the voice bar's too) and raises
    // raritiesRolled while the composer lives.
    std::function<void(const QList<EmojiRoll>&)> rollsCallback();

    // The unsent text of the conversation, kept while the user is elsewhere; during an edit it
    // is the text set aside, not the edited message.
    Q_INVOKABLE void saveDraft();
    // Puts the kept draft into the input; false when there is none.
    Q_INVOKABLE bool restoreDraft();

signals:
    // Emoji of a send from this composer rolled above "standard" (maps of name, rarity, grapheme).
    void raritiesRolled(const QVariantList& rolls);
    void conversationChanged();
    void pendingChanged();
    void contextChanged();
    void emojiChanged();
    // The text, the edit state, the removed attachments, the uploads or the gamble toggle changed.
    void inputChanged();

private:
    void attachConversation(const ConversationRef& key) override;
    void detachConversation() override;
    void refreshEmoji();
    QCoro::Task<void> loadServerEmoji(QString serverId);
    ConversationNotifier* conversation() const;
    AttachmentUploadStateNotifier* uploads() const;
    const Channel* channel() const;
    const Message* editedMessage() const;

    std::vector<Subscription> subscriptions_;
    QMetaObject::Connection noticeConnection_;
    QList<CustomEmoji> serverEmoji_;
    QList<CustomEmoji> allEmoji_;
    EmojiTextEditingController* controller_;
    QString editingId_;  // of the message the input shows, empty when not editing
    QStringList removedAttachmentIds_;
    bool gamble_ = false;
    AliveFlag alive_;
};

} // namespace ch
