#pragma once

#include "shared/widgets/model_3d/Mesh.h"
#include "shared/widgets/model_3d/ModelReaders.h"

#include <QCoroTask>
#include <QJSValue>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>


namespace ch {

Q_DECLARE_LOGGING_CATEGORY(lcModel3d)

// Downloads are refused above 30 MiB.
inline constexpr qint64 kModelSizeCap = 31'457'280;

// "stl", "obj" or "3mf" for a name with that ending (any case), else none.
std::optional<QString> parseableModelExt(const QString& filename);

// The worker's whole job: the reader the extension selects, under the reader ceilings.
std::optional<Mesh> parseModel(const QByteArray& bytes, const QString& ext, const ParseLimits& limits = {});

// Removes the query, fragment and user info of `url` wherever it appears in `text`, so that a
// signed download address never reaches a log line.
QString stripUrlSecrets(const QString& text, const QUrl& url);

// One capped download through the client's one fetch path (no bearer token, no interceptors).
// `done` gets the body, or none with the failure's text. Deleting the object drops the result.
class ModelFetch : public QObject {
    Q_OBJECT
public:
    struct Result {
        std::optional<QByteArray> bytes;
        QString failure;
    };
    ModelFetch(const QUrl& url, qint64 cap, std::chrono::milliseconds stallTimeout, std::function<void(Result)> done,
               QObject* parent = nullptr);
    ~ModelFetch() override;

private:
    std::function<void(Result)> done_;
};

// The loader behind the viewer frame: the name and size test, the download, the parse on a
// worker, the thinning and the three states. In QML it is Model3dLoader; the frame is
// Model3dViewer.qml.
class Model3dViewer : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Model3dLoader)
    Q_PROPERTY(QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY attachmentChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY attachmentChanged)
    Q_PROPERTY(qint64 sizeBytes READ sizeBytes WRITE setSizeBytes NOTIFY attachmentChanged)
    // A JavaScript function (attachment id) -> download URL, used when no C++ resolver is set.
    Q_PROPERTY(QJSValue resolveUrl READ resolveUrlScript WRITE setResolveUrlScript NOTIFY attachmentChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QVariant mesh READ mesh NOTIFY stateChanged)

public:
    enum class State { Loading, Ready, Fallback };
    Q_ENUM(State)

    using ResolveUrl = std::function<QCoro::Task<QUrl>(QString attachmentId)>;
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit Model3dViewer(QObject* parent = nullptr);
    ~Model3dViewer() override;

    Q_INVOKABLE static bool isModelFilename(const QString& filename);

    QString attachmentId() const { return attachmentId_; }
    void setAttachmentId(const QString& id);
    QString filename() const { return filename_; }
    void setFilename(const QString& name);
    qint64 sizeBytes() const { return sizeBytes_; }
    void setSizeBytes(qint64 size);
    QJSValue resolveUrlScript() const { return resolveScript_; }
    void setResolveUrlScript(const QJSValue& fn);
    void setResolver(ResolveUrl resolver) { resolver_ = std::move(resolver); }
    // Where the download button sends its URL; the system's handler by default.
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    void setParseLimits(const ParseLimits& limits) { limits_ = limits; }
    void setStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }

    State state() const { return state_; }
    QVariant mesh() const { return QVariant::fromValue(mesh_); }
    MeshPtr meshPtr() const { return mesh_; }

    // Loads once; later calls do nothing.
    Q_INVOKABLE void start();
    // Opens the attachment's address outside the application (https and http only).
    Q_INVOKABLE void download();

signals:
    void attachmentChanged();
    void stateChanged();

private:
    // Calls back on this thread with the URL or the failure's text; never after destruction.
    void resolveThen(std::function<void(Model3dViewer*, std::optional<QUrl>, QString)> next);
    void fetch(const QUrl& url);
    void parse(QByteArray bytes, QString ext);
    void fallBack(const QString& failure);

    QString attachmentId_;
    QString filename_;
    qint64 sizeBytes_ = 0;
    QJSValue resolveScript_;
    ResolveUrl resolver_;
    UrlOpener opener_;
    ParseLimits limits_;
    std::chrono::milliseconds stallTimeout_{30000};
    State state_ = State::Loading;
    MeshPtr mesh_;
    bool started_ = false;
    QPointer<ModelFetch> fetch_;
};

} // namespace ch
