#pragma once

#include "core/state/AliveToken.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The kinds of things a user can report, in their fixed order.
enum class ReportEntityType { User, Guild, DmMessage, DmAttachment, CsMessage, CsAttachment, ForumPost, ForumComment };
// "user", "guild", "dm_message", "dm_attachment", "cs_message", "cs_attachment", "forum_post",
// "forum_comment".
QString reportEntityTypeText(ReportEntityType type);

// The state and action of the report sheet: the chosen category, the running submission, and
// the post to the global service. The sheet binds to it and shows its outcome.
class ReportSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString entityId MEMBER entityId_ NOTIFY entityChanged)
    // The entity type's wire text ("cs_message", …).
    Q_PROPERTY(QString entityType MEMBER entityType_ NOTIFY entityChanged)
    // Empty: not sent.
    Q_PROPERTY(QString entityServerId MEMBER entityServerId_ NOTIFY entityChanged)
    Q_PROPERTY(QString entityChannelId MEMBER entityChannelId_ NOTIFY entityChanged)
    // The chosen category's wire text, empty while none is chosen.
    Q_PROPERTY(QString category READ category NOTIFY categoryChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY submittingChanged)
    // { value, label } of the eight categories in their order.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(int maxDetailLength READ detailLimit CONSTANT)
public:
    static constexpr int maxDetailLength = 2000;

    using QObject::QObject;

    QString category() const { return category_; }
    bool submitting() const { return submitting_; }
    bool canSubmit() const { return !category_.isEmpty() && !submitting_; }
    QVariantList categories() const;
    int detailLimit() const { return maxDetailLength; }

    // Chooses the category, or clears the choice when it is the chosen one.
    Q_INVOKABLE void toggleCategory(const QString& value);
    // Posts the report with the details (trimmed; not sent when blank). Does nothing without a
    // category or while a submission runs. Ends in submitted() or failed(text).
    Q_INVOKABLE void submit(const QString& detail);

signals:
    void entityChanged();
    void categoryChanged();
    void submittingChanged();
    // The report went through; `text` is the snack bar's.
    void submitted(const QString& text);
    void failed(const QString& text);

private:
    QCoro::Task<void> run(QString detail);

    QString entityId_;
    QString entityType_;
    QString entityServerId_;
    QString entityChannelId_;
    QString category_;
    bool submitting_ = false;
    AliveFlag alive_;
};

// Opens the report sheet over `context`'s pane; true once a report was submitted, false when the
// sheet was closed otherwise.
QCoro::Task<bool> showReportSheet(QPointer<QQuickItem> context, QString entityId, ReportEntityType type,
                                  std::optional<QString> entityServerId = std::nullopt,
                                  std::optional<QString> entityChannelId = std::nullopt);

} // namespace ch
