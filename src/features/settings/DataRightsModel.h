#pragma once

#include <QCoroTask>
#include <QUrl>
#include <QVariantList>

#include "features/settings/SettingsModel.h"
#include "models/DataRequest.h"

namespace ch {

// The data rights page: the user's own export and erasure requests, filing a new one with the
// password typed again, and downloading a finished export. The list loads when the model is
// attached and after each accepted request; nothing refreshes it on its own.
class DataRightsModel : public SettingsModel {
    Q_OBJECT
    QML_ELEMENT
    // [{ requestId, kind, isExport, status, requestedAt (ms since the epoch), reviewNote,
    //    downloadable, chipColor }] in the order the service sent them.
    Q_PROPERTY(QVariantList requests READ requests NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    // A request that is not completed, failed or rejected yet: the page shows its notice.
    Q_PROPERTY(bool hasOpenRequest READ hasOpenRequest NOTIFY changed)
    // The signed-in user's global handle, which the erasure dialog asks to be typed out; empty
    // while signed out, and then no erasure can be asked for.
    Q_PROPERTY(QString handle READ handle NOTIFY changed)
    // The display time zone the request times are shown in (empty: the device's).
    Q_PROPERTY(QString timezone READ timezone NOTIFY changed)

public:
    explicit DataRightsModel(QObject* parent = nullptr);

    QVariantList requests() const;
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    bool submitting() const { return submitting_; }
    bool hasOpenRequest() const;
    QString handle() const;
    QString timezone() const;

    Q_INVOKABLE void reload();
    // Files an "export" or "erasure" request with the password exactly as typed.
    Q_INVOKABLE void submit(const QString& kind, const QString& password);
    Q_INVOKABLE void download(const QString& requestId);
    // The request time as a message time, in the view's language and the display zone.
    Q_INVOKABLE QString formatTime(qint64 msSinceEpoch, const QString& language, const QString& timezone) const;

    // The status chip's colour: green completed, red failed or rejected, violet running or
    // approved, grey for anything else.
    static QColor chipColor(const QString& status);
    // Whether a download address may be handed to the browser: https, or plain http to a
    // loopback host (the local service of development builds). Anything else could start a local
    // handler (file:, smb:, custom schemes).
    static bool isSafeDownloadUrl(const QUrl& url);

protected:
    void attached() override;

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runSubmit(QString kind, QString password);
    QCoro::Task<void> runDownload(QString requestId);

    QList<DataRequest> requests_;
    bool loading_ = true;
    QString error_;
    bool submitting_ = false;
};

} // namespace ch
