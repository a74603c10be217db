/*
 * Holds the decisions behind the soundboard views as free functions: which sounds are listed and
 * in what order, what an edit sends, and how uploads and their failures are described. They work
 * on their arguments and return new values, so callers keep their own lists and pass the results
 * on to a model or a request. The listing functions share the same two tests, one for a sound's
 * status and one for the search text, which keeps the sources consistent with each other.
 */
#include "features/soundboard/widgets/SoundboardRules.h"

#include "core/api/ApiError.h"
#include "core/api/Transport.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ch::soundboardrules {
namespace {

bool ready(const SoundboardSound& s)
{
    return s.status == QLatin1String("ready");
}

// Only `text` is lowered here, so the query has to arrive in lower case: "ca" finds "Caw", "CA"
// would not.
bool matches(const QString& text, const QString& query)
{
    return query.isEmpty() || text.toLower().contains(query);
}

// Takes what follows the last dot: "take.1.MP3" gives "mp3". Without a dot, or with nothing after
// it, the result is empty.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}


} // namespace

QList<SoundboardSound> filterSounds(const QList<SoundboardSound>& sounds, const QString& query)
{
    QList<SoundboardSound> out;
    for (const SoundboardSound& s : sounds)
        if (ready(s) && matches(s.name, query))
            out.append(s);
    return out;
}

QList<SoundboardCombo> filterCombos(const QList<SoundboardCombo>& combos, const QString& query)
{
    QList<SoundboardCombo> out;
    for (const SoundboardCombo& c : combos)
        if (matches(c.name(), query))
            out.append(c);
    return out;
}

QList<SoundboardSound> favoriteSounds(const SoundboardLibrary& library, const QString& query)
{
    QHash<QString, SoundboardSound> byId;
    for (const SoundboardSound& s : library.serverSounds)
        byId.insert(s.soundId, s);
    // Inserted after the server sounds on purpose: insert() replaces an entry with the same id,
    // which is how the own sound wins.
    for (const SoundboardSound& s : library.mySounds)
        byId.insert(s.soundId, s);
    // The sounds carry no favourite position, so it is kept by id for the sort below. For an id
    // listed twice the later position replaces the earlier one.
    QHash<QString, qint64> position;
    for (const SoundboardFavoriteEntry& f : library.favorites)
        position.insert(f.soundId(), f.position());
    QList<SoundboardSound> out;
    QSet<QString> seen;
    for (const SoundboardFavoriteEntry& f : library.favorites) {
        const auto found = byId.constFind(f.soundId());
        // An id listed twice is shown once.
        if (found == byId.constEnd() || !ready(*found) || seen.contains(f.soundId()))
            continue;
        seen.insert(f.soundId());
        out.append(*found);
    }
    // Equal positions keep the order of the favourites list, which a plain sort would not promise.
    // With a at 3, b at 1 and c at 3 the result is b, a, c.
    std::stable_sort(out.begin(), out.end(), [&](const SoundboardSound& a, const SoundboardSound& b) {
        return position.value(a.soundId) < position.value(b.soundId);
    });
    QList<SoundboardSound> shown;
    for (const SoundboardSound& s : out)
        if (matches(s.name, query))
            shown.append(s);
    return shown;
}

bool isFavorite(const SoundboardLibrary& library, const QString& soundId)
{
    return std::any_of(library.favorites.cbegin(), library.favorites.cend(),
                       [&](const SoundboardFavoriteEntry& f) { return f.soundId() == soundId; });
}

// Works on ids alone and builds every entry anew with an id and a position. From a, b, c, toggling
// b gives a=1, c=2; toggling b again gives a=1, c=2, b=3. Removal drops each entry with that id,
// so a duplicate does not survive it.
QList<SoundboardFavoriteEntry> toggledFavorites(const QList<SoundboardFavoriteEntry>& favorites,
                                                const QString& soundId)
{
    QStringList ids;
    const bool present = std::any_of(favorites.cbegin(), favorites.cend(),
                                     [&](const SoundboardFavoriteEntry& f) { return f.soundId() == soundId; });
    for (const SoundboardFavoriteEntry& f : favorites)
        if (!present || f.soundId() != soundId)
            ids.append(f.soundId());
    if (!present)
        ids.append(soundId);
    QList<SoundboardFavoriteEntry> out;
    // Positions start at 1 and have no gaps, whatever numbers the old entries had.
    for (qsizetype i = 0; i < ids.size(); ++i)
        out.append(SoundboardFavoriteEntry{}.copyWith({.soundId = ids[i], .position = i + 1}));
    return out;
}

QList<SoundGroup> otherServerGroups(const QList<SoundboardSound>& usable, const QString& serverId,
                                    const QString& query)
{
    QList<SoundGroup> groups;
    QHash<QString, qsizetype> index;
    for (const SoundboardSound& s : usable) {
        // A sound without a server id is compared as an empty id, so it is left out when
        // `serverId` is empty too.
        if (s.serverId.value_or(QString()) == serverId || !ready(s))
            continue;
        // A hit on the server's name keeps that sound even if its own name does not match, so
        // searching for a server lists all its ready sounds.
        if (!query.isEmpty() && !matches(s.name, query) && !matches(s.serverName.value_or(QString()), query))
            continue;
        // The title is also the grouping key: sounds whose servers have the same name land in one
        // group.
        const QString title = s.serverName ? *s.serverName : s.serverId.value_or(QString());
        auto at = index.constFind(title);
        if (at == index.constEnd()) {
            // The index stores a place in `groups`, not a pointer, because append() may move the
            // elements. The size is taken before the append, so the first group gets 0, which is
            // where it then stands.
            at = index.insert(title, groups.size());
            groups.append(SoundGroup{title, {}});
        }
        groups[*at].sounds.append(s);
    }
    return groups;
}

double editableVolume(const SoundboardSound& sound)
{
    // The finite test comes first because clamping cannot repair a NaN. 2.7 becomes 2.0 and -1
    // becomes 0.0, while NaN and infinity become 1.0.
    return std::isfinite(sound.volume) ? std::clamp(sound.volume, 0.0, 2.0) : 1.0;
}

// Fields left unset mean "no change". A name of blanks only is trimmed to nothing and stays unset;
// " Caw " is sent as "Caw".
SoundboardPatchSoundRequest editPatch(const SoundboardSound& sound, const QString& nameText, const QString& emoji,
                                      double volume)
{
    SoundboardPatchSoundRequest patch;
    const QString name = nameText.trimmed();
    if (!name.isEmpty())
        patch.name = name;
    if (emoji != sound.emoji)
        patch.emoji = emoji;
    // Compared with the stored volume, not with the clamped one the dialog starts from.
    if (volume != sound.volume)
        patch.volume = volume;
    return patch;
}

QString mimeFor(const QString& fileName)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},  {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
        {QStringLiteral("wav"), QStringLiteral("audio/wav")},   {QStringLiteral("flac"), QStringLiteral("audio/flac")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},   {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("webm"), QStringLiteral("video/webm")}, {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
    };
    // The lookup works on the lowered extension, so "Clip.MP3" gives "audio/mpeg".
    return types.value(extensionOf(fileName), QStringLiteral("application/octet-stream"));
}

QString videoExtension(const QString& fileName)
{
    return fileName.contains(QLatin1Char('.')) ? extensionOf(fileName) : QStringLiteral("mp4");
}

QString errorSubject(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. Handlers are tried from
        // top to bottom, so the general std::exception one has to stay below the specific ones.
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        // toVariant() is used so that a numeric "detail" also becomes text; QJsonValue::toString()
        // would give an empty string for it.
        if (failure.response && failure.response->data.isObject()
            && failure.response->data.toObject().contains(QLatin1String("detail")))
            return failure.response->data.toObject().value(QLatin1String("detail")).toVariant().toString();
        return failure.toString();
    } catch (const ApiError& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

QString uploadErrorText(const QString& subject, std::optional<qint64> maxFileBytes)
{
    const auto has = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return subject.contains(QLatin1String(w)); });
    };
    // The first group of words that occurs decides: a subject with both "413" and "duration" gets
    // the size text. An empty subject matches none and ends in the general text.
    if (has({"virus", "malware"}))
        return QCoreApplication::translate("SoundUploadSheet", "File rejected: virus detected");
    if (has({"too large", "too_large", "413"})) {
        // A limit of zero or less is treated like an unknown one, so the fixed text is used.
        if (maxFileBytes && *maxFileBytes > 0)
            return QCoreApplication::translate("SoundUploadSheet", "File too large (max %1)").arg(formatFileSize(*maxFileBytes));
        return QCoreApplication::translate("SoundUploadSheet", "File too large (max 8 MB)");
    }
    if (has({"too long", "too_long", "duration"}))
        return QCoreApplication::translate("SoundUploadSheet", "Clip too long (max 5 min source)");
    return QCoreApplication::translate("SoundUploadSheet", "Processing failed. Try again.");
}

QString readyText(const QString& name)
{
    // The name is filled in after the lookup, because the text with %1 is the key to the
    // translation.
    return QCoreApplication::translate("SoundUploadSheet", "Sound \"%1\" is ready!").arg(name);
}

} // namespace ch::soundboardrules
