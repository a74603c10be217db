#pragma once

#include "core/api/ForumApi.h"
#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

class ForumPostNotifier;
class ProviderContainer;

// The thread screen: the post with its board badges, assignee and tags, the comments with the
// NEW divider and paging, and the user's votes, reactions, comments and the deletion of the
// thread. Votes and reactions show at once and go back when refused (the thread store does
// that); a refused comment or deletion reaches the screen as `failed`.
class ForumThreadModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY keyChanged)
    Q_PROPERTY(QString channelId MEMBER channelId_ NOTIFY keyChanged)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY keyChanged)
    Q_PROPERTY(QString channelType MEMBER channelType_ NOTIFY keyChanged)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY keyChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The post's values: title, body, authorName, age, edited, locked, statusLabel, statusColor,
    // priorityLabel, priorityColor, assignee, tagLabels, score, myVote, reactions, isMine.
    Q_PROPERTY(QVariantMap post READ post NOTIFY stateChanged)
    // Rows: kind ("comment", "divider", "more"), commentId, authorName, age, content, score,
    // myVote, deleted, reactions.
    Q_PROPERTY(ch::KeyedListModel* comments READ comments CONSTANT)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
public:
    explicit ForumThreadModel(QObject* parent = nullptr);
    ForumThreadModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ForumThreadModel() override;

    QString postId() const { return postId_; }
    void setPostId(const QString& id);
    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);

    bool loaded() const;
    bool isLoading() const;
    QString error() const;
    QVariantMap post() const { return post_; }
    KeyedListModel* comments() { return &comments_; }
    bool sending() const { return sending_; }

    Q_INVOKABLE void votePost(int value);
    Q_INVOKABLE void voteComment(const QString& commentId, int value);
    Q_INVOKABLE void togglePostReaction(const QString& emoji);
    Q_INVOKABLE void toggleCommentReaction(const QString& commentId, const QString& emoji);
    // A comment with its ready uploads; one at a time (a second one while the first is on its
    // way is dropped). `done` is emitted after a comment was posted.
    Q_INVOKABLE void submitComment(const QString& text, const QStringList& attachmentIds);
    Q_INVOKABLE void deleteThread();
    // The thread's actions menu as {value, text, color} for the user's role now; runAction
    // carries out lock, pin and the status entries (delete goes through deleteThread after the
    // screen's confirmation).
    Q_INVOKABLE QVariantList actions() const;
    Q_INVOKABLE void runAction(const QString& value);
    Q_INVOKABLE void loadMoreComments();
    Q_INVOKABLE void refresh();

signals:
    void keyChanged();
    void stateChanged();
    void sendingChanged();
    void commented();
    void deleted();
    void failed(const QString& text);

private:
    void attach();
    void rebuild();
    ForumPostNotifier* notifier() const;
    QCoro::Task<void> runComment(QString text, QStringList attachmentIds);
    QCoro::Task<void> runDelete();
    QCoro::Task<void> runChange(ForumPostChange change);

    ProviderContainer* container_;
    QString postId_;
    QString channelId_;
    QString serverId_;
    QString channelType_;
    QString language_;
    QString currentUserId_;
    QHash<QString, QString> names_;
    QVariantMap post_;
    bool sending_ = false;
    KeyedListModel comments_;
    std::vector<Subscription> subscriptions_;
    AliveFlag alive_;
};

} // namespace ch
