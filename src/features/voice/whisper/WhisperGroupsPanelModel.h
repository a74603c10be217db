#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"
#include "models/WhisperGroup.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The whisper groups of one server as the "Whisper" page shows them: the list in slot order with
// creation, and one selected group with its key, its people or channels, rename and delete. It
// works only through the whisper groups store and the voice settings; the selection clears itself
// when the group leaves the store.
class WhisperGroupsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    // Rows: groupId, name, targetType ("users" | "channel"), slot (1 = first by position).
    Q_PROPERTY(ch::KeyedListModel* groups READ groups CONSTANT)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The selected group, empty for the list.
    Q_PROPERTY(QString selectedGroupId READ selectedGroupId NOTIFY changed)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY changed)
    Q_PROPERTY(QString selectedTargetType READ selectedTargetType NOTIFY changed)
    Q_PROPERTY(int selectedSlot READ selectedSlot NOTIFY changed)
    // Rows: id, name. The selected group's people or channels, in stored order.
    Q_PROPERTY(ch::KeyedListModel* targets READ targets CONSTANT)
    // Rows: id, name. Server members not in the group / voice channels not targeted yet.
    Q_PROPERTY(ch::KeyedListModel* memberChoices READ memberChoices CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* channelChoices READ channelChoices CONSTANT)
    // Rows: id, name. Every voice channel of the server (the create dialog picks from these).
    Q_PROPERTY(ch::KeyedListModel* voiceChannels READ voiceChannels CONSTANT)
    Q_PROPERTY(bool canAddTarget READ canAddTarget NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    static constexpr int kMaxGroups = 10;
    static constexpr int kMaxPeople = 10;
    static constexpr int kMaxChannels = 5;

    explicit WhisperGroupsPanelModel(QObject* parent = nullptr);
    WhisperGroupsPanelModel(ProviderContainer& container, QObject* parent = nullptr);
    ~WhisperGroupsPanelModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    KeyedListModel* groups() { return &groups_; }
    bool canCreate() const { return sorted().size() < kMaxGroups; }
    QString errorText() const { return errorText_; }
    QString selectedGroupId() const { return selected_; }
    QString selectedName() const;
    QString selectedTargetType() const;
    int selectedSlot() const;
    KeyedListModel* targets() { return &targets_; }
    KeyedListModel* memberChoices() { return &memberChoices_; }
    KeyedListModel* channelChoices() { return &channelChoices_; }
    KeyedListModel* voiceChannels() { return &voiceChannels_; }
    bool canAddTarget() const;
    bool busy() const { return busy_; }

    Q_INVOKABLE void select(const QString& groupId);
    Q_INVOKABLE void back() { select(QString()); }
    Q_INVOKABLE void clearError();
    // The slot a new group takes, or 0 (with the error text set) when the server has 10 groups.
    Q_INVOKABLE int beginCreate();
    // Creates the group; a key given is stored for `slot` once it exists. A refusal becomes the
    // error text.
    Q_INVOKABLE void create(const QString& name, const QString& targetType, const QStringList& channelIds,
                            const QVariant& binding, int slot);
    Q_INVOKABLE void rename(const QString& name);
    Q_INVOKABLE void addTarget(const QString& id);
    Q_INVOKABLE void removeTarget(const QString& id);
    // Deletes the selected group, then shows the list (also when the store restores it).
    Q_INVOKABLE void deleteSelected();

    // The stored key of a slot in its JSON form (null when none); slots past 5 show slot 5's.
    Q_INVOKABLE QVariant slotBinding(int slot) const;
    Q_INVOKABLE void setSlotBinding(int slot, const QVariant& binding);
    // "Whisper PTT — Group N".
    Q_INVOKABLE QString slotLabel(int slot) const;

signals:
    void changed();

private:
    QList<WhisperGroup> sorted() const;
    const WhisperGroup* selectedGroup() const;
    void refresh();
    void setError(const QString& text);
    QString channelName(const QString& channelId) const;

    ProviderContainer* container_;
    QString serverId_;
    QString selected_;
    std::optional<WhisperGroup> openedWith_;
    QString errorText_;
    bool busy_ = false;
    KeyedListModel groups_{{"groupId", "name", "targetType", "slot"}};
    KeyedListModel targets_{{"id", "name"}};
    KeyedListModel memberChoices_{{"id", "name"}};
    KeyedListModel channelChoices_{{"id", "name"}};
    KeyedListModel voiceChannels_{{"id", "name"}};
    std::vector<Subscription> subs_;
    AliveFlag alive_;
};

} // namespace ch
