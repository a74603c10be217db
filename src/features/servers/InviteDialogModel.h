#pragma once

#include "features/servers/ServerViewModel.h"
#include "models/AccountRecords.h"

#include "core/state/KeyedListModel.h"

#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The invite dialog of a server: one link shown (the permanent server link, or an invite link
// whose code is minted afresh for every change of the use limit or lifetime), copied to the
// clipboard or sent as a direct message to up to ten friends and one handle.
//
// A mint answer is kept only when it was asked with the options shown when it arrives, so the
// code on screen always matches the options on screen (quick changes start overlapping mints).
// After a failed send the recipients already reached are remembered: pressing "Send as DM"
// again sends only to the rest.
class InviteDialogModel : public ServerViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY configChanged)
    // The server's vanity slug, else its handle; empty when it has neither (no server link).
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY configChanged)
    Q_PROPERTY(bool hasSlug READ hasSlug NOTIFY configChanged)
    // "serverLink" or "inviteCode".
    Q_PROPERTY(QString linkKind READ linkKind NOTIFY stateChanged)
    Q_PROPERTY(QString activeLink READ activeLink NOTIFY stateChanged)
    Q_PROPERTY(bool minting READ minting NOTIFY stateChanged)
    Q_PROPERTY(bool mintFailed READ mintFailed NOTIFY stateChanged)
    Q_PROPERTY(bool optionsTouched READ optionsTouched NOTIFY stateChanged)
    // Without a slug and with untouched options the first mint is all the dialog shows.
    Q_PROPERTY(bool firstMintOnly READ firstMintOnly NOTIFY stateChanged)
    // null (unlimited) or a number; null (never) or seconds.
    Q_PROPERTY(QVariant maxUses READ maxUses NOTIFY stateChanged)
    Q_PROPERTY(QVariant expiry READ expiry NOTIFY stateChanged)
    Q_PROPERTY(QVariantList maxUsesChoices READ maxUsesChoices CONSTANT)
    Q_PROPERTY(QVariantList expiryChoices READ expiryChoices CONSTANT)
    // "idle" (not started), "loading", "loaded" or "failed".
    Q_PROPERTY(QString pickerState READ pickerState NOTIFY friendsChanged)
    // The friends who may be invited, keyed by userId: roles userId, displayName, handle, chosen,
    // selectable.
    Q_PROPERTY(ch::KeyedListModel* friends READ friends CONSTANT)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY friendsChanged)
    Q_PROPERTY(QString handleText READ handleText WRITE setHandleText NOTIFY handleTextChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)

public:
    static constexpr int kMaxRecipients = 10;

    explicit InviteDialogModel(QObject* parent = nullptr);
    ~InviteDialogModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QString slug() const { return slug_; }
    void setSlug(const QString& slug);
    bool hasSlug() const { return !slug_.isEmpty(); }
    QString linkKind() const;
    QString activeLink() const;
    bool minting() const { return minting_; }
    bool mintFailed() const { return mintFailed_; }
    bool optionsTouched() const { return optionsTouched_; }
    bool firstMintOnly() const { return !hasSlug() && !optionsTouched_ && (minting_ || mintFailed_); }
    QVariant maxUses() const;
    QVariant expiry() const;
    QVariantList maxUsesChoices() const;
    QVariantList expiryChoices() const;
    QString pickerState() const { return pickerState_; }
    KeyedListModel* friends() { return &friendRows_; }
    int chosenCount() const { return int(chosen_.size()); }
    QString handleText() const { return handleText_; }
    void setHandleText(const QString& text);
    bool sending() const { return sending_; }
    bool canSend() const;

    // Loads the friends and members and, for an invite link, mints the first code. The dialog
    // calls it once, after its first frame.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectLinkKind(const QString& kind);
    Q_INVOKABLE void setMaxUses(const QVariant& value);
    Q_INVOKABLE void setExpiry(const QVariant& value);
    Q_INVOKABLE void toggleFriend(const QString& userId);
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void send();

    // The label of a max-uses or expiry choice (null: "Unlimited" / "Never").
    static QString maxUsesLabel(const QVariant& value);
    static QString expiryLabel(const QVariant& value);

signals:
    void configChanged();
    void stateChanged();
    void friendsChanged();
    void handleTextChanged();
    void canSendChanged();

private:
    enum class Kind { ServerLink, InviteCode };
    struct Options {
        std::optional<int> maxUses;
        std::optional<int> expiry;
        bool operator==(const Options&) const = default;
    };

    QCoro::Task<void> mint();
    QCoro::Task<void> loadPickerData();
    QCoro::Task<void> runSend();
    void changeOptions(const Options& next);
    void emitState();
    // The rows follow the friends and the choice; then friendsChanged.
    void friendsUpdated();

    QString serverId_;
    QString slug_;
    Kind kind_ = Kind::InviteCode;
    std::optional<QString> code_;
    bool minting_ = false;
    bool mintFailed_ = false;
    bool optionsTouched_ = false;
    bool started_ = false;
    Options options_;
    QString pickerState_ = QStringLiteral("idle");
    QList<Friendship> friends_;
    KeyedListModel friendRows_;
    QStringList chosen_;
    QString handleText_;
    bool sending_ = false;
    bool lastCanSend_ = false;
    // Recipients reached by a send that then failed, with the link they got.
    QSet<QString> reached_;
    QString reachedLink_;
    // Counts mints: only the answer of the newest one is kept.
    quint64 mintGeneration_ = 0;
};

} // namespace ch
