#pragma once

#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"
#include "features/forum/ForumListState.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

class ForumNotifier;
class ProviderContainer;

// The forum or board channel screen: the tag strip, the board filters, and the thread list as
// flat rows or grouped by category (header rows, thread rows, an empty-section row, a paging
// row), with collapse kept here. It holds the thread list, tag and category stores open while
// it lives; every change goes to those stores.
class ForumChannelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY keyChanged)
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY keyChanged)
    Q_PROPERTY(QString channelType READ channelType WRITE setChannelType NOTIFY keyChanged)
    // "de" shows German dates and texts made here; set from Qt.uiLanguage.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY keyChanged)
    Q_PROPERTY(bool isBoard READ isBoard NOTIFY keyChanged)
    // Rows: kind ("header", "post", "empty", "more") and the values of a header or a thread.
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    // The tag strip: "All" (tagId "") then the channel's tags.
    Q_PROPERTY(ch::KeyedListModel* tags READ tags CONSTANT)
    Q_PROPERTY(bool hasTags READ hasTags NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY stateChanged)
    Q_PROPERTY(QString priorityFilter READ priorityFilter NOTIFY stateChanged)
    // The set status and priority filters (the tag filter does not count).
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY stateChanged)
    // The Manage Posts bit alone, 0 while the permissions load.
    Q_PROPERTY(bool canManagePosts READ canManagePosts NOTIFY stateChanged)
    // {value, label} of the filter sheet's chips, in the sheet's order.
    Q_PROPERTY(QVariantList statusChoices READ statusChoices NOTIFY keyChanged)
    Q_PROPERTY(QVariantList priorityChoices READ priorityChoices NOTIFY keyChanged)
public:
    explicit ForumChannelModel(QObject* parent = nullptr);
    ForumChannelModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ForumChannelModel() override;

    QString serverId() const { return key_.serverId; }
    void setServerId(const QString& id);
    QString channelId() const { return key_.channelId; }
    void setChannelId(const QString& id);
    QString channelType() const { return channelType_; }
    void setChannelType(const QString& type);
    QString language() const { return language_; }
    void setLanguage(const QString& language);
    bool isBoard() const { return channelType_ == QLatin1String("board"); }

    KeyedListModel* rows() { return &rows_; }
    KeyedListModel* tags() { return &tags_; }
    bool hasTags() const { return tags_.rowCountValue() > 1; }
    bool isLoading() const;
    bool isEmpty() const;
    bool hasMore() const;
    QString statusFilter() const;
    QString priorityFilter() const;
    int activeFilterCount() const;
    bool canManagePosts() const { return (permissions_ & (qint64(1) << 26)) != 0; }
    QVariantList statusChoices() const;
    QVariantList priorityChoices() const;

    // A tag chip ("" is "All").
    Q_INVOKABLE void selectTag(const QString& tagId);
    // A chip of the filter sheet: its value, or none when it was the selected one.
    Q_INVOKABLE void toggleStatus(const QString& status);
    Q_INVOKABLE void togglePriority(const QString& priority);
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void toggleCollapsed(const QString& categoryId);
    // The list stands within 200 px of its end, or its content is shorter than the view.
    Q_INVOKABLE void nearEnd();
    Q_INVOKABLE void refresh();
    // Whether the thread is still listed (an open thread closes when it is not).
    Q_INVOKABLE bool hasPost(const QString& postId) const;

signals:
    void keyChanged();
    void stateChanged();

private:
    void attach();
    void rebuild();
    ForumNotifier* notifier() const;

    ProviderContainer* container_;
    ForumKey key_;
    QString channelType_;
    QString language_;
    qint64 permissions_ = 0;
    QHash<QString, QString> names_;
    QSet<QString> collapsed_;
    KeyedListModel rows_;
    KeyedListModel tags_;
    std::vector<Subscription> subscriptions_;
};

} // namespace ch
