#pragma once

#include "features/servers/ServerViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

class ApiError;

// The template import dialog: a Discord server template link (or its bare code) goes to the
// global service, which fetches the template and creates a server from it; the list is reloaded
// and the new server selected and shown, with a note of what the service skipped. The link's
// shape only warns: any non-blank text is sent, and the service decides.
class ServerTemplateImportDialogModel : public ServerViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool importing READ importing NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool shapeWarning READ shapeWarning NOTIFY changed)

public:
    explicit ServerTemplateImportDialogModel(QObject* parent = nullptr);
    ~ServerTemplateImportDialogModel() override;

    bool importing() const { return importing_; }
    QString errorText() const { return errorText_; }
    bool shapeWarning() const { return shapeWarning_; }

    // Every edit of the link field.
    Q_INVOKABLE void linkChanged(const QString& text);
    // "Import" and Enter in the field.
    Q_INVOKABLE void importLink(const QString& text);

    // A short template link, a template page link or a bare code (2 to 40 letters and digits),
    // with surrounding blanks ignored; the empty text counts as one.
    static bool looksLikeTemplateLink(const QString& text);
    // The text of a refused import (rate limit, 404, 400, 413, 502, others).
    static QString textFor(const ApiError& error);
    // "Imported. 3 item(s) skipped: a, b, c".
    static QString skippedNote(const QStringList& skipped);

signals:
    void changed();
    void closeRequested();

private:
    QCoro::Task<void> runImport(QString link);

    bool importing_ = false;
    QString errorText_;
    bool shapeWarning_ = false;
};

} // namespace ch
