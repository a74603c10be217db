/*
 * Loads clusters and nodes together, joins them into one row per cluster plus a list of unassigned
 * nodes, and sends the operator's changes to the admin API. The change methods trim or check their
 * input and then hand runAction() a lambda that makes the API call. runAction() owns the shared
 * course: call, report, then reload through runLoad(), which passes both lists to show(). The
 * coroutines check a QPointer after an await before they touch members, because the model can be
 * destroyed meanwhile.
 */
#include "features/admin/NodesModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QVariantMap>

namespace ch {

namespace {
// R needs a static fromJson() taking a QJsonObject. The order of the reply is kept, and with it
// the order of the rows on screen.
template <class R>
QList<R> readAll(const QList<QJsonObject>& objects)
{
    QList<R> out;
    for (const QJsonObject& o : objects)
        out.append(R::fromJson(o));
    return out;
}

// Adapts an API call without a result to the QString task that runAction() expects; the empty
// string stands for "no id". An exception of the inner task passes through the co_await and
// reaches runAction().
QCoro::Task<QString> none(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return QString();
}
} // namespace

// The order of these column names must match the order of the values that show() puts into each
// KeyedRow.
NodesModel::NodesModel(QObject* parent)
    : QObject(parent),
      clusters_({"clusterId", "name", "ingressUrl", "statusLine", "deletable", "nodes"})
{
}

NodesModel::~NodesModel() = default;

ProviderContainer* NodesModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void NodesModel::componentComplete()
{
    scheduleMicrotask([self = QPointer<NodesModel>(this)] {
        if (self)
            self->reload();
    });
}

bool NodesModel::isUp(const QString& status)
{
    // The comparison is exact and case-sensitive: "Online" or an unknown status counts as down.
    return status == QLatin1String("active") || status == QLatin1String("online");
}

// Expects trimmed text, since a trailing line break would fail the endsWith() test. The first test
// matches anywhere in the text and so also catches variants such as "BEGIN RSA PRIVATE KEY"; the
// count of exactly one refuses two keys pasted together.
QString NodesModel::publicKeyFault(const QString& pem)
{
    // A private key must never leave the node: refuse it here, before the service (and its
    // logs) could see it.
    if (pem.contains(QLatin1String("PRIVATE KEY")))
        return tr("This is a private key. Paste the node's public key; the private key stays on the node.");
    static const QRegularExpression begin(QStringLiteral("-----BEGIN PUBLIC KEY-----"));
    if (pem.count(begin) != 1 || !pem.endsWith(QLatin1String("-----END PUBLIC KEY-----")))
        return tr("Paste one public key in PEM form, from \"-----BEGIN PUBLIC KEY-----\" to \"-----END PUBLIC KEY-----\".");
    return {};
}

void NodesModel::reload()
{
    if (container())
        startGuarded(runLoad());
}

QCoro::Task<void> NodesModel::runLoad()
{
    QPointer<NodesModel> self(this);
    loading_ = true;
    error_.clear();
    emit changed();
    std::optional<QList<Cluster>> clusters;
    std::optional<QList<CsNode>> nodes;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        // Both lists are asked at once.
        auto clusterTask = admin->listClusters();
        auto nodeTask = admin->listNodes();
        // Both tasks must exist before the first co_await; creating the second one after it would
        // make the requests run one after the other.
        const QList<QJsonObject> c = co_await std::move(clusterTask);
        const QList<QJsonObject> n = co_await std::move(nodeTask);
        // Parsing stays inside the try, so an exception from it is handled like a failed request.
        clusters = readAll<Cluster>(c);
        nodes = readAll<CsNode>(n);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    loading_ = false;
    // One missing list counts as a failure of both, because show() joins them and needs a matching
    // pair. The rows of the last good load stay in place beside the error.
    if (!clusters || !nodes)
        error_ = errorTextFor(failure, tr("Could not load clusters and nodes — please try again"));
    else
        show(*clusters, *nodes);
    // Comes after show(), because QML reads unassigned and clusterChoices again on this signal.
    emit changed();
}

void NodesModel::show(const QList<Cluster>& clusters, const QList<CsNode>& nodes)
{
    // Kept for clusterChoices(), which needs the ids and names after this call has ended.
    clusterList_ = clusters;
    QSet<QString> known;
    for (const Cluster& c : clusters)
        known.insert(c.clusterId);
    // One map shape serves both the cluster rows and the unassigned list. A node without a server
    // name is titled by its id, and a missing cluster becomes an empty string.
    auto nodeMap = [](const CsNode& n) {
        return QVariantMap{{QStringLiteral("nodeId"), n.nodeId},
                           {QStringLiteral("title"), n.serverName.isEmpty() ? n.nodeId : n.serverName},
                           {QStringLiteral("serverName"), n.serverName},
                           {QStringLiteral("up"), isUp(n.status)},
                           {QStringLiteral("hasKey"), n.hasActiveKey},
                           {QStringLiteral("clusterId"), n.clusterId.value_or(QString())}};
    };
    QList<KeyedRow> rows;
    for (const Cluster& c : clusters) {
        QVariantList own;
        // An empty optional never equals a cluster id, so a node without a cluster matches no row
        // here and is left for the second loop.
        for (const CsNode& n : nodes)
            if (n.clusterId == c.clusterId)
                own.append(nodeMap(n));
        const QString line = c.status + QStringLiteral(" · ") + tr("%1 node(s) · %2 guild(s)").arg(c.nodeCount).arg(c.guildCount);
        // The cluster id is the row's key. Whether a cluster is deletable follows from the counts
        // in its own record, not from the nodes matched above: 0 nodes and 2 guilds is not
        // deletable, 0 and 0 is.
        rows.append(KeyedRow{c.clusterId,
                             {c.clusterId, c.name, c.ingressUrl, line, c.nodeCount == 0 && c.guildCount == 0, own}});
    }
    clusters_.apply(std::move(rows));
    unassigned_.clear();
    // A node that names cluster "c9" lands here when "c9" is not among the loaded clusters;
    // without the second test it would show up nowhere.
    for (const CsNode& n : nodes)
        if (!n.clusterId || !known.contains(*n.clusterId))
            unassigned_.append(nodeMap(n));
}

QVariantList NodesModel::clusterChoices() const
{
    QVariantList out;
    for (const Cluster& c : clusterList_)
        out.append(QVariantMap{{QStringLiteral("value"), c.clusterId}, {QStringLiteral("text"), c.name}});
    return out;
}

// The callbacks and the prefix are taken by value, so they live in the coroutine frame until the
// change and its reload are over. With nodeAdded set, `done` is not called: the nodeCreated signal
// takes the place of the success message.
QCoro::Task<void> NodesModel::runAction(std::function<QCoro::Task<QString>(AdminApi&)> action,
                                        std::function<QString(const QString&)> done, QString failedPrefix, bool nodeAdded)
{
    QPointer<NodesModel> self(this);
    std::exception_ptr failure;
    QString id;
    try {
        // The API object must outlive the await, because the action receives it by reference; this
        // local keeps it alive in the frame.
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        id = co_await action(*admin);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        ViewRoutines::instance()->showAppSnackBar(failedPrefix + errorTextFor(failure), SnackBarOptions::error());
        co_return;
    }
    if (!nodeAdded)
        ViewRoutines::instance()->showAppSnackBar(done(id), SnackBarOptions::success());
    // The change's success is already reported here. runLoad() catches its own failures and puts
    // them into error_, so a failed reload is not shown as a failed change.
    co_await runLoad();
    // The reload was a second await, so the model is checked again. The signal comes after the
    // reload, when a successful one has already put the new node into the lists.
    if (self && nodeAdded)
        emit nodeCreated(id);
}

void NodesModel::createCluster(const QString& name, const QString& ingressUrl, const QString& region)
{
    if (!container())
        return;
    // Trimmed copies are captured by value, since the arguments are references that may not
    // outlast this call. A region of blanks is sent as no region at all.
    const QString n = name.trimmed();
    const QString u = ingressUrl.trimmed();
    const QString r = region.trimmed();
    startGuarded(runAction(
        [n, u, r](AdminApi& a) { return a.createCluster(u, n, r.isEmpty() ? std::nullopt : std::optional<QString>(r)); },
        [](const QString& id) { return tr("Cluster created (%1)").arg(id); }, tr("Create failed: "), false));
}

void NodesModel::updateCluster(const QString& clusterId, const QString& name, const QString& ingressUrl)
{
    if (!container())
        return;
    const QString n = name.trimmed();
    const QString u = ingressUrl.trimmed();
    // The API takes the ingress URL before the name, the reverse of this method's parameters; both
    // are strings, so the compiler would not notice a swap.
    startGuarded(runAction([clusterId, n, u](AdminApi& a) { return none(a.updateCluster(clusterId, u, n)); },
                           [](const QString&) { return tr("Cluster updated"); }, tr("Update failed: "), false));
}

void NodesModel::deleteCluster(const QString& clusterId)
{
    if (!container())
        return;
    startGuarded(runAction([clusterId](AdminApi& a) { return none(a.deleteCluster(clusterId)); },
                           [](const QString&) { return tr("Cluster deleted"); }, tr("Delete failed: "), false));
}

void NodesModel::addNode(const QString& clusterId, const QString& name)
{
    if (!container())
        return;
    const QString n = name.trimmed();
    // The new node's id comes back from createNode() and travels through runAction() to
    // nodeCreated. The second callback only fills the parameter.
    startGuarded(runAction([clusterId, n](AdminApi& a) { return a.createNode(clusterId, n); },
                           [](const QString&) { return QString(); }, tr("Add node failed: "), true));
}

void NodesModel::renameNode(const QString& nodeId, const QString& name)
{
    if (!container())
        return;
    const QString n = name.trimmed();
    // Passes no cluster, just the new name; moveNode() does the opposite with the same API call.
    startGuarded(runAction([nodeId, n](AdminApi& a) { return none(a.updateNode(nodeId, std::nullopt, n)); },
                           [](const QString&) { return tr("Node renamed"); }, tr("Rename failed: "), false));
}

void NodesModel::moveNode(const QString& nodeId, const QString& clusterId, const QString& currentClusterId)
{
    // An unassigned node without a cluster has an empty current id, so every real choice differs
    // from it and goes through.
    if (!container() || clusterId.isEmpty() || clusterId == currentClusterId)
        return;
    startGuarded(runAction([nodeId, clusterId](AdminApi& a) { return none(a.updateNode(nodeId, clusterId, std::nullopt)); },
                           [](const QString&) { return tr("Node moved"); }, tr("Move failed: "), false));
}

void NodesModel::enrollKey(const QString& nodeId, const QString& pem)
{
    // Trimming comes before the check, so a key copied with a final line break is still accepted,
    // and the trimmed text is what gets sent.
    const QString key = pem.trimmed();
    if (key.isEmpty() || !container())
        return;
    const QString fault = publicKeyFault(key);
    if (!fault.isEmpty()) {
        ViewRoutines::instance()->showAppSnackBar(fault, SnackBarOptions::error());
        return;
    }
    startGuarded(runAction([nodeId, key](AdminApi& a) { return none(a.enrollNodeKey(nodeId, key)); },
                           [](const QString&) { return tr("Node key enrolled"); }, tr("Enroll failed: "), false));
}

void NodesModel::copy(const QString& label, const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    ViewRoutines::instance()->showAppSnackBar(tr("%1 copied").arg(label));
}

} // namespace ch
