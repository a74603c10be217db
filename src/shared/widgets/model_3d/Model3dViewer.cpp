/*
 * Turns a named attachment into a drawable mesh or a fallback state, and hands its address to the
 * system on request. start() checks the name and size, then resolveThen(), fetch() and parse() run
 * in that order, each continuing from the callback of the one before. Parsing happens on a worker
 * thread; its result comes back through a future watcher, which thins large meshes and publishes
 * them. A failure on the way ends in fallBack(), which leaves Loading at most once. download()
 * resolves the address anew and touches neither the state nor the mesh.
 */
#include "shared/widgets/model_3d/Model3dViewer.h"

#include "core/api/MediaFetch.h"
#include "core/diagnostics/GuardedTask.h"

#include <QDesktopServices>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace ch {

Q_LOGGING_CATEGORY(lcModel3d, "corvidhall.model3d")

namespace {
const QString kEmptyFetch = QStringLiteral("fetch returned empty/null");
const QString kOverCap = QStringLiteral("model download exceeded the size cap");
} // namespace

std::optional<QString> parseableModelExt(const QString& filename)
{
    const QString lower = filename.toLower();
    // The dot is part of the test: "ship.STL" gives "stl", while "mystl" and "ship.stl.zip" give
    // none.
    for (const char* ext : {"stl", "obj", "3mf"})
        if (lower.endsWith(QLatin1Char('.') + QLatin1String(ext)))
            return QString::fromLatin1(ext);
    return std::nullopt;
}

std::optional<Mesh> parseModel(const QByteArray& bytes, const QString& ext, const ParseLimits& limits)
{
    // Runs on a worker, so an exception let through would be stored in the future and rethrown
    // when the viewer takes the result. Here it becomes the same empty answer as an unreadable
    // file. `ext` must already be lower case, as parseableModelExt returns it.
    try {
        if (ext == QLatin1String("stl"))
            return parseStl(bytes, limits);
        if (ext == QLatin1String("obj"))
            return parseObj(bytes, limits);
        if (ext == QLatin1String("3mf"))
            return parse3mf(bytes, limits);
    } catch (...) {
        // Out of memory on a hostile file, for instance: the file is simply not shown.
    }
    return std::nullopt;
}

QString stripUrlSecrets(const QString& text, const QUrl& url)
{
    const QString safe = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    QString out = text;
    // The failure text may quote the address decoded, without its password or percent-encoded, so
    // each spelling is replaced. An empty form is skipped because replacing an empty string would
    // insert `safe` between all characters.
    for (const QString& form : {url.toString(), url.toDisplayString(), QString::fromUtf8(url.toEncoded())})
        if (!form.isEmpty())
            out.replace(form, safe);
    return out;
}

// ---- ModelFetch ----

ModelFetch::ModelFetch(const QUrl& url, qint64 cap, std::chrono::milliseconds stallTimeout, std::function<void(Result)> done,
                       QObject* parent)
    : QObject(parent), done_(std::move(done))
{
    MediaFetch::Options options;
    options.maxBytes = cap;
    // A server that stops sending ends the download instead of holding it open for ever.
    options.stallTimeout = stallTimeout;
    MediaFetch::fetchThen(url, AnswerKind::File, this, [this, url](const MediaFetch::Result& fetched) {
        Result result;
        // Status 200 alone yields a body. Another answered status, such as 404, and a cancelled
        // fetch share the kEmptyFetch text. The last branch passes on text from the fetch layer,
        // which may quote the address, hence the stripping there.
        if (fetched.ok() && fetched.status == 200)
            result.bytes = fetched.bytes;
        else if (fetched.kind == FailureKind::ReceiveTimeout)
            result.failure = QStringLiteral("model download timed out");
        else if (fetched.kind == FailureKind::AnswerTooLarge)
            result.failure = kOverCap;
        else if (fetched.ok() || fetched.status > 0 || fetched.kind == FailureKind::Cancelled)
            result.failure = kEmptyFetch;
        else
            result.failure = stripUrlSecrets(fetched.failure, url);
        // The callback is moved to the stack first, so it stays alive while it runs even if it
        // destroys this object and its members.
        auto finish = std::move(done_);
        finish(std::move(result)); // may delete this
    }, options);
}

ModelFetch::~ModelFetch() = default;

// ---- Model3dViewer ----

Model3dViewer::Model3dViewer(QObject* parent)
    : QObject(parent), opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

Model3dViewer::~Model3dViewer() = default;

bool Model3dViewer::isModelFilename(const QString& filename)
{
    return parseableModelExt(filename).has_value();
}

// Changing a property never starts or restarts a load; a later download() does use the new id.
void Model3dViewer::setAttachmentId(const QString& id)
{
    if (id != attachmentId_) {
        attachmentId_ = id;
        emit attachmentChanged();
    }
}

void Model3dViewer::setFilename(const QString& name)
{
    if (name != filename_) {
        filename_ = name;
        emit attachmentChanged();
    }
}

void Model3dViewer::setSizeBytes(qint64 size)
{
    if (size != sizeBytes_) {
        sizeBytes_ = size;
        emit attachmentChanged();
    }
}

// Signals on every call, since the functions are not compared.
void Model3dViewer::setResolveUrlScript(const QJSValue& fn)
{
    resolveScript_ = fn;
    emit attachmentChanged();
}

void Model3dViewer::resolveThen(std::function<void(Model3dViewer*, std::optional<QUrl>, QString)> next)
{
    // A C++ resolver takes precedence over the script. The id is copied into the task, so a later
    // setAttachmentId() does not affect a request under way.
    if (resolver_) {
        QPointer<Model3dViewer> self(this);
        startGuarded([self, resolver = resolver_, id = attachmentId_, next = std::move(next)]() -> QCoro::Task<> {
            std::optional<QUrl> url;
            QString failure;
            try {
                url = co_await resolver(id);
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            } catch (...) {
                failure = QStringLiteral("download URL could not be resolved");
            }
            // The viewer may have been destroyed during the wait, in which case the answer is
            // dropped. An exception with an empty message still gets the general failure text.
            if (self)
                next(self, url, failure.isEmpty() && !url ? QStringLiteral("download URL could not be resolved") : failure);
        });
        return;
    }
    // The script path is synchronous: `next` runs before resolveThen() returns. An answer that is
    // not a non-empty string, a promise for instance, counts as a failure.
    if (resolveScript_.isCallable()) {
        const QJSValue answer = QJSValue(resolveScript_).call({attachmentId_});
        if (answer.isError() || !answer.isString() || answer.toString().isEmpty())
            return next(this, std::nullopt, QStringLiteral("download URL could not be resolved"));
        return next(this, QUrl(answer.toString()), {});
    }
    next(this, std::nullopt, QStringLiteral("download URL could not be resolved"));
}

void Model3dViewer::start()
{
    if (started_)
        return;
    // Set before any signal goes out, so a stateChanged handler that calls start() again returns
    // at once.
    started_ = true;
    const auto ext = parseableModelExt(filename_);
    // A size of exactly kModelSizeCap passes, and so does the default 0. The declared size is just
    // an early test; the download enforces the same cap on its own.
    if (!ext || sizeBytes_ > kModelSizeCap) {
        qCInfo(lcModel3d).noquote() << QStringLiteral("[model3d] fallback (pre-fetch): ext=%1 size=%2 file=%3")
                                           .arg(ext.value_or(QStringLiteral("null")))
                                           .arg(sizeBytes_)
                                           .arg(filename_);
        state_ = State::Fallback;
        emit stateChanged();
        return;
    }
    resolveThen([](Model3dViewer* self, std::optional<QUrl> url, QString failure) {
        if (!url)
            return self->fallBack(failure);
        self->fetch(*url);
    });
}

void Model3dViewer::fetch(const QUrl& url)
{
    const QString ext = *parseableModelExt(filename_);
    fetch_ = new ModelFetch(url, kModelSizeCap, stallTimeout_, [this, ext](ModelFetch::Result result) {
        // Deletion is deferred because this code is called from inside the ModelFetch object.
        fetch_->deleteLater();
        if (!result.bytes)
            return fallBack(result.failure);
        parse(std::move(*result.bytes), ext);
    }, this);
}

void Model3dViewer::parse(QByteArray bytes, QString ext)
{
    // Taken now because `bytes` is moved into the worker below, and the failure message needs the
    // size.
    const qsizetype size = bytes.size();
    auto* watcher = new QFutureWatcher<std::optional<Mesh>>(this);
    // Connected before setFuture() so that a quick finish cannot be missed. With `this` as
    // context, the handler does not run once the viewer is gone.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ext, size] {
        watcher->deleteLater();
        std::optional<Mesh> mesh = watcher->future().takeResult();
        if (!mesh)
            return fallBack(QStringLiteral("parser returned null (ext=%1, %2 bytes)").arg(ext).arg(size));
        // Thinning is cheap and runs here, after the worker has handed the mesh back.
        if (mesh->triangleCount > kMaxDrawnTriangles)
            mesh = decimateMesh(*mesh);
        // The mesh is stored before the signal, because stateChanged also announces the `mesh`
        // property.
        mesh_ = std::make_shared<const Mesh>(std::move(*mesh));
        state_ = State::Ready;
        emit stateChanged();
    });
    // The worker owns its bytes and copies of the extension and limits, so it never touches the
    // viewer and may outlive it.
    watcher->setFuture(QtConcurrent::run([bytes = std::move(bytes), ext, limits = limits_] { return parseModel(bytes, ext, limits); }));
}

void Model3dViewer::fallBack(const QString& failure)
{
    qCInfo(lcModel3d).noquote() << QStringLiteral("[model3d] fallback (%1): %2").arg(filename_, failure);
    // Each failure is logged, but only a viewer still loading changes state.
    if (state_ == State::Loading) {
        state_ = State::Fallback;
        emit stateChanged();
    }
}

void Model3dViewer::download()
{
    resolveThen([](Model3dViewer* self, std::optional<QUrl> url, QString) {
        if (!url || !url->isValid())
            return;
        const QString scheme = url->scheme().toLower();
        // The address comes from a community server: only web addresses go to the system,
        // never file:, UNC paths or other protocol handlers.
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
            // Logs the scheme alone, which keeps the address and its query out of the log.
            qCInfo(lcModel3d).noquote() << "[model3d] download refused: scheme" << (scheme.isEmpty() ? QStringLiteral("none") : scheme);
            return;
        }
        self->opener_(*url);
    });
}

} // namespace ch
