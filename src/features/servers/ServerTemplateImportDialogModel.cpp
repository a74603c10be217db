/*
 * Checks a pasted Discord template link, sends it to the server API and moves the user into the
 * server created from it. linkChanged only keeps the shape warning current, while importLink
 * starts the runImport coroutine, which reloads the server list before it asks the view to close
 * and enters the new server. The flag importing_ admits one import at a time, and failures end as
 * text in errorText_. After each wait the coroutine tests its lifetime token, since the dialog may
 * be gone by then.
 */
#include "features/servers/ServerTemplateImportDialogModel.h"

#include "core/api/ApiError.h"
#include "core/api/ServerApi.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/ui/ViewRoutines.h"

#include <QRegularExpression>

namespace ch {

QString ServerTemplateImportDialogModel::textFor(const ApiError& error)
{
    const QString message = error.message().trimmed();
    // Tested before the status codes, so a rate limit gets this text even when the error carries a
    // message.
    if (error.is<ApiRateLimited>())
        return ServerTemplateImportDialogModel::tr("You've reached your limit. Please try again later.");
    const QString invalid = ServerTemplateImportDialogModel::tr("That template link looks invalid or has expired.");
    if (const auto* http = error.as<ApiHttpError>()) {
        switch (http->statusCode) {
        case 404: return invalid;
        // Of the listed codes only 400 prefers the error's own message; a blank one was trimmed to
        // empty above and gives way to the invalid-link text.
        case 400: return message.isEmpty() ? invalid : message;
        case 413: return ServerTemplateImportDialogModel::tr("That template is too large to import.");
        case 502: return ServerTemplateImportDialogModel::tr("Couldn't reach Discord. Please try again.");
        default: break;
        }
    }
    return message.isEmpty() ? ServerTemplateImportDialogModel::tr("Failed to import server. Please try again.")
                             : message;
}

ServerTemplateImportDialogModel::ServerTemplateImportDialogModel(QObject* parent) : ServerViewModel(parent) {}

ServerTemplateImportDialogModel::~ServerTemplateImportDialogModel() = default;

bool ServerTemplateImportDialogModel::looksLikeTemplateLink(const QString& text)
{
    static const QRegularExpression shortLink(QStringLiteral("^(https?://)?(www\\.)?discord\\.new/[A-Za-z0-9]+/?$"));
    static const QRegularExpression pageLink(
        QStringLiteral("^(https?://)?(www\\.)?discord\\.com/template/[A-Za-z0-9]+/?$"));
    // The anchors make the whole text count: "abc123" passes, while "a" is too short and "abc-123"
    // has a character outside the set.
    static const QRegularExpression bareCode(QStringLiteral("^[A-Za-z0-9]{2,40}$"));
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || shortLink.match(trimmed).hasMatch() || pageLink.match(trimmed).hasMatch() ||
           bareCode.match(trimmed).hasMatch();
}

QString ServerTemplateImportDialogModel::skippedNote(const QStringList& skipped)
{
    return tr("Imported. %1 item(s) skipped: %2").arg(skipped.size()).arg(skipped.join(QStringLiteral(", ")));
}

void ServerTemplateImportDialogModel::linkChanged(const QString& text)
{
    const bool warn = !looksLikeTemplateLink(text);
    // Signals only when the answer flips, not on every keystroke.
    if (warn == shapeWarning_)
        return;
    shapeWarning_ = warn;
    emit changed();
}

void ServerTemplateImportDialogModel::importLink(const QString& text)
{
    if (importing_)
        return;
    const QString link = text.trimmed();
    if (link.isEmpty()) {
        errorText_ = tr("Paste a Discord template link first.");
        emit changed();
        return;
    }
    startGuarded(runImport(link));
}

QCoro::Task<void> ServerTemplateImportDialogModel::runImport(QString link)
{
    // Taken before the first wait, because afterwards the model's members may be touched only if
    // this local token still holds.
    const AliveToken alive = this->alive();
    importing_ = true;
    errorText_.clear();
    emit changed();
    std::optional<ImportResult> result;
    try {
        result = co_await api()->servers()->importDiscordServer(link);
    } catch (const ApiError& error) {
        if (alive)
            errorText_ = textFor(error);
    } catch (...) {
        if (alive)
            errorText_ = tr("Failed to import server. Please try again.");
    }
    if (!alive)
        co_return;
    if (!result) {
        importing_ = false;
        emit changed();
        co_return;
    }
    // The reload comes before enterServer so that the new server can be in the list when it is
    // selected. importing_ stays set on this path, so a second click during the reload cannot
    // create another server.
    co_await reloadServers();
    if (!alive)
        co_return;
    if (!result->skipped().isEmpty())
        ViewRoutines::instance()->showAppSnackBar(skippedNote(result->skipped()));
    emit closeRequested();
    enterServer(result->serverId());
}

} // namespace ch
