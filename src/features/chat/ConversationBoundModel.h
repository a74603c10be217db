#pragma once

#include "core/state/AliveToken.h"
#include "features/common/ConversationRef.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// A model bound to one conversation by its key properties: a server channel (serverId,
// channelId) or a direct message (isDm, channelId). The key is set property by property, so the
// model attaches once, in a microtask after the last of them, and only when the key really
// changed: `detachConversation` runs first (also when nothing was attached), then
// `attachConversation` with the new key when it is complete. Views shown without a signed-in
// container (previews, route tests) attach nothing.
class ConversationBoundModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY keyChanged)
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY keyChanged)
    Q_PROPERTY(bool isDm READ isDm WRITE setIsDm NOTIFY keyChanged)
public:
    explicit ConversationBoundModel(QObject* parent = nullptr);
    ~ConversationBoundModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    QString channelId() const { return channelId_; }
    void setChannelId(const QString& id);
    bool isDm() const { return isDm_; }
    void setIsDm(bool isDm);

    // The key the properties name, none while a part is missing.
    std::optional<ConversationRef> key() const;

signals:
    void keyChanged();

protected:
    // The conversation attached now, none before the first attach and after a detach.
    const std::optional<ConversationRef>& attached() const { return attached_; }
    virtual void attachConversation(const ConversationRef& key) = 0;
    // Undoes the attach; `attached()` still names the old conversation here.
    virtual void detachConversation() = 0;

private:
    void scheduleAttach();

    QString serverId_;
    QString channelId_;
    bool isDm_ = false;
    bool attachPending_ = false;
    std::optional<ConversationRef> attached_;
    AliveFlag alive_;
};

} // namespace ch
