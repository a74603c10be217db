/*
 * Supplies the emoji picker with Unicode emoji from the catalogue and custom emoji fetched from
 * the server. The constructor restores the recent emoji and the skin tone from preferences, and
 * load() starts the fetch that fills custom_. A query filters custom emoji whenever they are read,
 * while the Unicode search waits for a timer and stores its results. The lists are built anew on
 * each call as maps for QML, and the change signals tell views when to read them again.
 */
#include "shared/widgets/EmojiPickerModel.h"

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "shared/widgets/EmojiCatalogue.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QUrl>

#include <algorithm>

namespace ch {

namespace {

const QString kRecentsKey = QStringLiteral("emoji_picker_recent");
const QString kSkinToneKey = QStringLiteral("emoji_picker_skin_tone");

std::shared_ptr<PreferenceStore> preferences()
{
    return ProviderContainer::app().read(preferenceStoreProvider);
}

} // namespace

EmojiPickerModel::EmojiPickerModel(QObject* parent) : QObject(parent)
{
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(searchDelayMs);
    connect(&searchTimer_, &QTimer::timeout, this, &EmojiPickerModel::searchUnicode);
    if (auto prefs = preferences()) {
        recents_ = prefs->getStringList(kRecentsKey).value_or(QStringList()).mid(0, maxRecents);
        // Clamped as 64 bits before narrowing, so a huge stored number becomes 5 instead of
        // wrapping.
        skinTone_ = int(std::clamp<qint64>(prefs->getInt(kSkinToneKey).value_or(0), 0, 5));
    }
}

void EmojiPickerModel::setQuery(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    // Stops a search still due for the previous query; otherwise it would run even after the query
    // was cleared.
    searchTimer_.stop();
    emit queryChanged();
    emit customChanged();
    if (query_.isEmpty()) {
        unicodeResults_.clear();
        searching_ = false;
        emit unicodeChanged();
    } else {
        // The older results stay shown until the search of this query runs.
        searchTimer_.start();
        emit unicodeChanged();
    }
}

// Reads query_ when the timer fires, so quick typing leads to one search for the last text.
void EmojiPickerModel::searchUnicode()
{
    // The catalogue answers at once; the flag is for a slower one.
    searching_ = true;
    emit unicodeChanged();
    const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
    QVariantList found;
    for (int i : catalogue.search(query_)) {
        const EmojiCatalogue::Emoji& e = catalogue.emoji()[i];
        found.append(QVariantMap{{QStringLiteral("text"), e.text}, {QStringLiteral("name"), e.name}});
    }
    unicodeResults_ = found;
    searching_ = false;
    emit unicodeChanged();
}

void EmojiPickerModel::load()
{
    if (loadStarted_)
        return;
    // Set before the fetch, so a second call during the wait starts nothing.
    loadStarted_ = true;
    fetchCustom();
}

// Collects into locals and writes members only after the alive check, because the model may be
// destroyed while the request is awaited. A failure ends like an empty list, with loading_ cleared
// and customChanged sent.
QCoro::Task<void> EmojiPickerModel::fetchCustom()
{
    const AliveToken alive = alive_.token();
    QList<CustomEmojiRef> list;
    QString baseUrl;
    try {
        ProviderContainer& c = ProviderContainer::app();
        baseUrl = activeCsBaseUrl(c);
        auto api = c.read(apiClientProvider)->servers();
        list = co_await api->meUsableEmojis();
    } catch (...) {
        // No custom sections; the Unicode emoji stay available.
        list.clear();
    }
    if (!alive)
        co_return;
    custom_ = list;
    baseUrl_ = baseUrl;
    loading_ = false;
    emit customChanged();
}

QList<const CustomEmoji*> EmojiPickerModel::matching() const
{
    QList<const CustomEmoji*> out;
    const QString q = query_.toLower();
    for (const CustomEmojiRef& e : custom_)
        if (q.isEmpty() || e->name().toLower().contains(q))
            out.append(e.get());
    return out;
}

QVariantMap EmojiPickerModel::thumb(const CustomEmoji& emoji) const
{
    // The emoji's own address, resolved against the server's when it is a path.
    QString url;
    // The added slash makes the base a directory: "a.png" against "/x/" gives "/x/a.png", while
    // against "/x" it would give "/a.png". A full address passes through, and one starting with
    // "/" replaces the base path.
    if (emoji.url() && !emoji.url()->isEmpty())
        url = QUrl(baseUrl_ + QLatin1Char('/')).resolved(QUrl(*emoji.url())).toString();
    else if (!baseUrl_.isEmpty())
        url = customEmojiUrl(baseUrl_, emoji.emojiId());
    const QString shortcode = QLatin1Char(':') + emoji.name() + QLatin1Char(':');
    return {{QStringLiteral("emojiId"), emoji.emojiId()},
            {QStringLiteral("name"), emoji.name()},
            {QStringLiteral("url"), url},
            {QStringLiteral("tooltip"), shortcode}};
}

QVariantList EmojiPickerModel::ownEmoji() const
{
    QVariantList out;
    for (const CustomEmoji* e : matching())
        if (isOwn(*e))
            out.append(thumb(*e));
    return out;
}

QVariantList EmojiPickerModel::otherSections() const
{
    struct Group {
        QString serverId;
        QString title;
        QVariantList emoji;
    };
    QList<Group> groups;
    for (const CustomEmoji* e : matching()) {
        if (isOwn(*e))
            continue;
        // Grouped by server id, so two servers of the same name stay apart; the title comes from
        // the first matching emoji of each.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.serverId == e->serverId(); });
        if (it == groups.end()) {
            const QString name = e->serverName() && !e->serverName()->isEmpty() ? *e->serverName() : e->serverId();
            groups.append({e->serverId(), name, {}});
            // The append may move the list's storage, so the iterator is taken again.
            it = groups.end() - 1;
        }
        it->emoji.append(thumb(*e));
    }
    // By name, or id without one, comparing code units (capitals before small letters).
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.title < b.title; });
    QVariantList out;
    for (const Group& g : groups)
        out.append(QVariantMap{{QStringLiteral("serverId"), g.serverId},
                               {QStringLiteral("title"), tr("%1 Emoji").arg(g.title)},
                               {QStringLiteral("emoji"), g.emoji}});
    return out;
}

// Entry 0 is the recent list, and the catalogue category at index n follows at n + 1;
// categoryEmoji() relies on the same numbering. An unknown group name gets the "smile" icon.
QVariantList EmojiPickerModel::categories() const
{
    // Icons by the data's group names; the font's code points live in the Icons singleton.
    QVariantList out{QVariantMap{{QStringLiteral("name"), tr("Recently used")}, {QStringLiteral("icon"), QStringLiteral("clock")}}};
    static const QHash<QString, QString> icons{
        {QStringLiteral("Smileys & Emotion"), QStringLiteral("smile")},
        {QStringLiteral("People & Body"), QStringLiteral("user")},
        {QStringLiteral("Animals & Nature"), QStringLiteral("leaf")},
        {QStringLiteral("Food & Drink"), QStringLiteral("pizza")},
        {QStringLiteral("Travel & Places"), QStringLiteral("plane")},
        {QStringLiteral("Activities"), QStringLiteral("trophy")},
        {QStringLiteral("Objects"), QStringLiteral("lightbulb")},
        {QStringLiteral("Symbols"), QStringLiteral("heart")},
        {QStringLiteral("Flags"), QStringLiteral("flag")},
    };
    for (const EmojiCatalogue::Category& c : EmojiCatalogue::instance().categories())
        out.append(QVariantMap{{QStringLiteral("name"), c.name}, {QStringLiteral("icon"), icons.value(c.name, QStringLiteral("smile"))}});
    return out;
}

QVariantList EmojiPickerModel::categoryEmoji(int category) const
{
    QVariantList out;
    const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
    if (category == 0) {
        for (const QString& text : recents_) {
            // The text is shown as it was remembered, with its own tone, and find() supplies the
            // base name. Text the catalogue lacks gets an empty name.
            const EmojiCatalogue::Emoji* e = catalogue.find(text);
            out.append(QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("name"), e ? e->name : QString()}});
        }
        return out;
    }
    if (category < 1 || category > catalogue.categories().size())
        return out;
    const EmojiCatalogue::Category& c = catalogue.categories()[category - 1];
    for (int i = c.first; i < c.first + c.count; ++i) {
        const EmojiCatalogue::Emoji& e = catalogue.emoji()[i];
        // The current tone is applied on reading, and withTone() falls back to the plain text
        // where no such form exists.
        out.append(QVariantMap{{QStringLiteral("text"), e.withTone(skinTone_)}, {QStringLiteral("name"), e.name}});
    }
    return out;
}

void EmojiPickerModel::setSkinTone(int tone)
{
    // 0 means no tone and 1 to 5 pick a form; 7 becomes 5. Clamping before the comparison keeps a
    // repeated out-of-range value silent.
    tone = std::clamp(tone, 0, 5);
    if (tone == skinTone_)
        return;
    skinTone_ = tone;
    if (auto prefs = preferences())
        prefs->setInt(kSkinToneKey, tone);
    emit skinToneChanged();
}

// Own emoji are written as a bare ":name:" unless alwaysFullToken_ is set; the others get the
// token built from name and id. An id not in custom_ gives an empty text.
QString EmojiPickerModel::customPickText(const QString& emojiId) const
{
    for (const CustomEmojiRef& e : custom_) {
        if (e->emojiId() != emojiId)
            continue;
        if (isOwn(*e) && !alwaysFullToken_)
            return QLatin1Char(':') + e->name() + QLatin1Char(':');
        return CustomEmojiToken{e->name(), e->emojiId(), std::nullopt}.toString();
    }
    return {};
}

void EmojiPickerModel::rememberRecent(const QString& emoji)
{
    if (emoji.isEmpty())
        return;
    // Removing first moves a repeated emoji to the front instead of doubling it: a, b, c with c
    // picked becomes c, a, b. The oldest entries then fall off past maxRecents.
    recents_.removeAll(emoji);
    recents_.prepend(emoji);
    while (recents_.size() > maxRecents)
        recents_.removeLast();
    if (auto prefs = preferences())
        prefs->setStringList(kRecentsKey, recents_);
    emit recentsChanged();
}

} // namespace ch
