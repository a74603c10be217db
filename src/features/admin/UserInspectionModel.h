#pragma once

#include "models/AdminCompliance.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// Everything one user wrote, by direct-message conversation and by server channel across the
// clusters, with suggestions while the operator types and the moderation model's summary. A
// summary belongs to the user it was asked for: one that arrives after another user was loaded
// is dropped.
class UserInspectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    // title, total, unreachable, dmGroups, clusters ([{key, groups}]); each group: title,
    // hasServer, deleted, count, messages (time, edited, deleted, content, attachments).
    Q_PROPERTY(QVariantMap content READ content NOTIFY changed)
    // none (empty), or available and text.
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
    Q_PROPERTY(bool summarising READ summarising NOTIFY changed)
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
public:
    explicit UserInspectionModel(QObject* parent = nullptr) : QObject(parent) {}

    void setContainer(ProviderContainer* container) { container_ = container; }
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    bool hasContent() const { return content_.has_value(); }
    QVariantMap content() const { return contentMap_; }
    QVariantMap summary() const { return summaryMap_; }
    bool summarising() const { return summarising_; }
    QVariantList suggestions() const { return suggestions_; }
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    QCoro::Task<void> load(QString text);
    QCoro::Task<void> summarizeNow();

    Q_INVOKABLE void review(const QString& text);
    Q_INVOKABLE void summarize();
    // Asks for suggestions for the text as typed (two characters at least, trimmed).
    Q_INVOKABLE void suggest(const QString& text);

signals:
    void changed();

private:
    ProviderContainer* container();
    void rebuild();
    QCoro::Task<void> runSuggest(QString text, int generation);

    ProviderContainer* container_ = nullptr;
    QString query_;
    std::optional<UserContent> content_;
    std::optional<UserContentSummary> summary_;
    bool loading_ = false;
    bool summarising_ = false;
    QString error_;
    QVariantMap contentMap_;
    QVariantMap summaryMap_;
    QVariantList suggestions_;
    QString language_ = QStringLiteral("en");
    int loadGeneration_ = 0;
    int suggestGeneration_ = 0;
};

} // namespace ch
