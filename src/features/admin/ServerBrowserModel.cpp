/*
 * Loads the structure of one server and flattens it into a single list of category and channel
 * rows for QML. componentComplete starts load, which ends in one of three outcomes: an error text,
 * an unavailable text, or a title with rows built by rowsOf. rowsOf is static and works on its
 * argument alone, so the grouping does not depend on the state of a model.
 */
#include "features/admin/ServerBrowserModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace ch {

ProviderContainer* ServerBrowserModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void ServerBrowserModel::componentComplete()
{
    // The load starts later from a microtask, so both the model and its container are checked at
    // that point.
    scheduleMicrotask([self = QPointer<ServerBrowserModel>(this)] {
        if (self && self->container())
            startGuarded(self->load());
    });
}

QVariantList ServerBrowserModel::rowsOf(const ServerStructure& s)
{
    // The listed category ids are gathered first so that a channel pointing to an unlisted one can
    // be recognised.
    QSet<QString> known;
    for (const InspectorCategory& c : s.categories)
        known.insert(c.categoryId);
    // Without a category this returns the loose channels, otherwise those of the given category.
    // With only category A listed, a channel of B counts as loose, as does one with no category.
    // The pointers lead into s, so they are valid only while s lives.
    const auto channelsIn = [&s, &known](const std::optional<QString>& category) {
        QList<const InspectorChannel*> out;
        for (const InspectorChannel& ch : s.channels) {
            const bool loose = !ch.categoryId || !known.contains(*ch.categoryId);
            if (category ? (!loose && *ch.categoryId == *category) : loose)
                out.append(&ch);
        }
        // Channels of the same name keep the order of the reply.
        std::stable_sort(out.begin(), out.end(), [](const InspectorChannel* a, const InspectorChannel* b) { return a->name < b->name; });
        return out;
    };
    QVariantList rows;
    const auto section = [&rows](const QString& name, bool deleted, const QList<const InspectorChannel*>& channels) {
        // Returning before the heading is added keeps a category without channels from leaving a
        // bare title.
        if (channels.isEmpty())
            return;
        // The flag here is the category's own; each channel row below carries its own, so a live
        // category can show deleted channels.
        rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("category")}, {QStringLiteral("name"), name.toUpper()},
                                {QStringLiteral("deleted"), deleted}});
        for (const InspectorChannel* ch : channels)
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("channel")},
                                    {QStringLiteral("channelId"), ch->channelId},
                                    {QStringLiteral("name"), ch->name},
                                    {QStringLiteral("type"), ch->type},
                                    {QStringLiteral("deleted"), ch->deletedAt.has_value()},
                                    {QStringLiteral("count"), QString::number(ch->messageCount) + tr(" msgs")},
                                    {QStringLiteral("browsable"), ch->isBrowsable()}});
    };
    section(tr("Channels"), false, channelsIn(std::nullopt));
    for (const InspectorCategory& c : s.categories)
        section(c.name, c.deletedAt.has_value(), channelsIn(c.categoryId));
    return rows;
}

// Needs a container and a server id set beforehand; componentComplete checks only the container.
QCoro::Task<void> ServerBrowserModel::load()
{
    QPointer<ServerBrowserModel> self(this);
    loading_ = true;
    error_.clear();
    emit changed();
    std::optional<ServerStructure> structure;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        const QString id = serverId_;
        structure = ServerStructure::fromJson(co_await admin->getServerStructure(id));
    } catch (...) {
        // The exception is kept so that the check for a destroyed model comes before any member is
        // written.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    loading_ = false;
    if (!structure) {
        error_ = errorTextFor(failure, tr("Could not load the server"));
    } else if (structure->unavailable) {
        // The server answered but has no content to give, so this goes into its own text and
        // error_ stays empty. Only the reason "not_found" gets a specific message; other reasons
        // and a missing one share the general text.
        unavailableText_ = structure->reason && *structure->reason == QLatin1String("not_found")
                               ? tr("Server not found")
                               : tr("Content unavailable (server unreachable or content removed)");
    } else {
        // The id serves as the title when the reply carries no name.
        title_ = structure->name.value_or(serverId_);
        deleted_ = structure->deletedAt.has_value();
        rows_ = rowsOf(*structure);
    }
    emit changed();
}

} // namespace ch
