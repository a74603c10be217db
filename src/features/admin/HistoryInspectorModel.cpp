/*
 * Loads a channel's messages page by page and turns them into display rows. loadInitial() replaces
 * what is held and loadMore() extends it at one end; both get their page from fetch() and finish a
 * successful load in rebuild(), which derives the rows from list_. The cursors from each reply
 * decide where paging continues. A generation number, raised by each initial load, lets a reply
 * that was overtaken by a newer load be dropped after its wait.
 */
#include "features/admin/HistoryInspectorModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/admin/ReportInspectorView.h"

#include <QPointer>

namespace ch {

namespace {
// QML properties use an empty string for "not set", while the API calls take an empty optional.
std::optional<QString> given(const QString& s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

// Only the reason "not_found" has its own text; another reason, or none, gets the general one.
QString unavailableTextOf(const std::optional<QString>& reason)
{
    return reason && *reason == QLatin1String("not_found")
        ? HistoryInspectorModel::tr("Channel not found (removed, or the entry predates it)")
        : HistoryInspectorModel::tr("Content unavailable (server unreachable or content removed)");
}
} // namespace

// The order of these roles must match the value list in rebuild().
HistoryInspectorModel::HistoryInspectorModel(QObject* parent)
    : QObject(parent),
      rows_({"messageId", "userId", "handle", "time", "deleted", "edited", "content", "noContent", "attachments",
             "deletedLine", "versionsText", "versions", "expanded", "anchor"})
{
}

ProviderContainer* HistoryInspectorModel::container()
{
    // A container set from outside wins. Otherwise the app's is looked up on first need and kept;
    // the result is null when neither exists, which is why the callers that start loads test it.
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void HistoryInspectorModel::componentComplete()
{
    // The element may be destroyed before the microtask runs, hence the guarded pointer.
    scheduleMicrotask([self = QPointer<HistoryInspectorModel>(this)] {
        if (self)
            self->retry();
    });
}

void HistoryInspectorModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    // Times and labels are stored in the rows as finished text, so they must be built again;
    // rebuild() also emits changed().
    rebuild();
}

void HistoryInspectorModel::retry()
{
    if (container())
        startGuarded(loadInitial());
}

void HistoryInspectorModel::loadEarlier()
{
    if (container())
        startGuarded(loadMore(true));
}

void HistoryInspectorModel::loadLater()
{
    if (container())
        startGuarded(loadMore(false));
}

void HistoryInspectorModel::toggleVersions(const QString& messageId)
{
    // remove() returns false when the id was not in the set, so one call both tests for an open
    // entry and closes it.
    if (!expanded_.remove(messageId))
        expanded_.insert(messageId);
    rebuild();
}

QCoro::Task<ChannelHistoryPage> HistoryInspectorModel::fetch(std::optional<QString> cursor, std::optional<QString> direction,
                                                             bool useAnchor)
{
    std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
    // Only the first page is centred on the anchor; later pages are placed by their cursor.
    const std::optional<QString> anchor = useAnchor ? given(anchorId_) : std::nullopt;
    QJsonObject reply;
    // A direct-message id takes precedence: the server and channel ids are then ignored.
    if (!dmChannelId_.isEmpty()) {
        // The local copy stays in the coroutine frame, so it outlasts a property change or the
        // model's destruction during the request.
        const QString dm = dmChannelId_;
        reply = co_await admin->getDmHistory(anchor, cursor, direction, dm);
    } else {
        const QString channel = channelId_;
        const QString server = serverId_;
        reply = co_await admin->getChannelHistory(anchor, channel, cursor, direction, server);
    }
    co_return ChannelHistoryPage::fromJson(reply);
}

QCoro::Task<void> HistoryInspectorModel::loadInitial()
{
    QPointer<HistoryInspectorModel> self(this);
    // Raising the number makes replies to earlier loads and paging requests stale.
    const int generation = ++generation_;
    loading_ = true;
    // A paging request still running will return at its stale check without clearing this flag, so
    // leaving it set would block paging for good.
    loadingMore_ = false;
    error_.clear();
    emit changed();
    std::optional<ChannelHistoryPage> page;
    std::exception_ptr failure;
    try {
        page = co_await fetch(std::nullopt, std::nullopt, true);
    } catch (...) {
        // Kept until after the stale check, so the failure of an overtaken load shows no error.
        failure = std::current_exception();
    }
    if (!self || generation != generation_)
        co_return;
    loading_ = false;
    // On failure the messages, participants and cursors already held stay as they were.
    if (!page) {
        error_ = errorTextFor(failure, tr("Could not load history — please try again"));
        emit changed();
        co_return;
    }
    unavailableText_ = page->unavailable ? unavailableTextOf(page->reason) : QString();
    list_.clear();
    // Row keys must be unique, so the first of several messages with the same id is kept.
    QSet<QString> seen;
    for (ChannelHistoryMessage& m : page->messages)
        if (!seen.contains(m.messageId)) {
            seen.insert(m.messageId);
            list_.append(std::move(m));
        }
    participants_.clear();
    for (const InspectorParticipant& p : page->participants)
        participants_.append(QVariantMap{{QStringLiteral("userId"), p.userId}, {QStringLiteral("handle"), p.handle.value_or(QString())}});
    older_ = page->beforeCursor;
    newer_ = page->afterCursor;
    rebuild();
}

QCoro::Task<void> HistoryInspectorModel::loadMore(bool older)
{
    QPointer<HistoryInspectorModel> self(this);
    const std::optional<QString> cursor = older ? older_ : newer_;
    // No cursor means that end has been reached. The two flags allow one request at a time, in
    // either direction.
    if (!cursor || loadingMore_ || loading_)
        co_return;
    // Read but not raised: paging is overtaken by an initial load and does not overtake one
    // itself.
    const int generation = generation_;
    loadingMore_ = true;
    emit changed();
    std::optional<ChannelHistoryPage> page;
    try {
        // A failure leaves the page empty and the cursor unchanged, so the same page can be
        // requested again.
        page = co_await fetch(cursor, older ? QStringLiteral("before") : QStringLiteral("after"), false);
    } catch (...) {
    }
    if (!self || generation != generation_)
        co_return;
    loadingMore_ = false;
    if (!page) {
        emit changed();
        co_return;
    }
    // A page that overlaps what is loaded (the history moved between two requests) adds only the
    // messages not yet shown: every row keeps one key.
    QSet<QString> seen;
    for (const ChannelHistoryMessage& m : std::as_const(list_))
        seen.insert(m.messageId);
    QList<ChannelHistoryMessage> fresh;
    for (ChannelHistoryMessage& m : page->messages)
        if (!seen.contains(m.messageId)) {
            seen.insert(m.messageId);
            fresh.append(std::move(m));
        }
    // Older messages go in front in page order, and only the cursor of the extended end moves.
    // With c, d held and an older page a, b, c, the new ones are a, b and the list becomes a, b,
    // c, d.
    if (older) {
        fresh.append(list_);
        list_ = std::move(fresh);
        older_ = page->beforeCursor;
    } else {
        list_.append(fresh);
        newer_ = page->afterCursor;
    }
    rebuild();
}

void HistoryInspectorModel::rebuild()
{
    // A prefix test, so "de_AT" also selects German; other values fall back to English.
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English),
                               container() ? container()->read(timezoneProvider) : std::optional<QString>());
    QList<KeyedRow> rows;
    rows.reserve(list_.size());
    for (const ChannelHistoryMessage& m : list_) {
        QVariantList chips;
        for (const InspectorAttachmentChip& c : m.attachments)
            chips.append(attachmentChipView(c));
        QVariantList versions;
        for (const MessageVersion& v : m.versions)
            versions.append(QVariantMap{{QStringLiteral("when"), fmt.formatMessageTime(v.editedAt.toQDateTime())},
                                        {QStringLiteral("text"), v.oldContent}});
        // No versions give an empty text, 1 gives "1 version" and 3 gives "3 versions".
        const qsizetype n = m.versions.size();
        const QString versionsText = n == 0 ? QString() : QString::number(n) + (n == 1 ? tr(" version") : tr(" versions"));
        const QString content = m.content.value_or(QString());
        // "noContent" needs both text and attachments to be missing. The deleted line needs the
        // flag and a time, so a deleted message without a time has an empty line. Without an
        // anchor id no row is marked.
        rows.append(KeyedRow{m.messageId,
                             {m.messageId, m.userId, m.handle.value_or(QString()), fmt.formatMessageTime(m.createdAt.toQDateTime()),
                              m.isDeleted, m.editedAt.has_value(), content, content.isEmpty() && m.attachments.isEmpty(), chips,
                              m.isDeleted && m.deletedAt ? tr("Deleted %1").arg(fmt.formatMessageTime(m.deletedAt->toQDateTime()))
                                                         : QString(),
                              versionsText, versions, expanded_.contains(m.messageId),
                              !anchorId_.isEmpty() && m.messageId == anchorId_}});
    }
    rows_.apply(std::move(rows));
    emit changed();
}

} // namespace ch
