/*
 * Parses the embedded emoji test data once and answers lookups from the result. parse() goes line
 * by line: a group heading opens a category, a base emoji is appended to the flat list, and a
 * skin-tone form is attached to the base seen earlier. Categories hold only a start index and a
 * count, so their emoji must stay contiguous and in file order.
 */
#include "shared/widgets/EmojiCatalogue.h"

#include <QFile>
#include <QHash>

namespace ch {

namespace {

// The position here is the index into Emoji::tones, and withTone() takes that index plus one, so
// the order must not change.
const std::array<QLatin1String, 5> kToneNames{QLatin1String("light skin tone"), QLatin1String("medium-light skin tone"),
                                               QLatin1String("medium skin tone"), QLatin1String("medium-dark skin tone"),
                                               QLatin1String("dark skin tone")};

} // namespace

const EmojiCatalogue& EmojiCatalogue::instance()
{
    // A failed open leaves an empty catalogue for the rest of the run, since the static is
    // initialised once.
    static const EmojiCatalogue catalogue = [] {
        QFile file(QStringLiteral(":/corvidhall/emoji/emoji-test.txt"));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : EmojiCatalogue();
    }();
    return catalogue;
}

EmojiCatalogue EmojiCatalogue::parse(const QByteArray& data)
{
    // Lines: "1F44B 1F3FB ; fully-qualified # 👋🏻 E1.0 waving hand: light skin tone", under
    // "# group: Name" headings.
    EmojiCatalogue out;
    QHash<QString, int> byName;
    bool skipGroup = false;
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("# group:")) {
            const QString name = QString::fromUtf8(line.mid(8)).trimmed();
            // The skin-tone and hair components are parts of other emoji, not emoji to pick.
            skipGroup = name == QLatin1String("Component");
            if (!skipGroup)
                out.categories_.append({name, int(out.emoji_.size()), 0});
            continue;
        }
        if (skipGroup || line.isEmpty() || line.startsWith('#') || out.categories_.isEmpty())
            continue;
        const int semicolon = line.indexOf(';');
        const int hash = line.indexOf('#');
        // A line without "#" gives a hash of -1, which is below any semicolon found, so it is
        // dropped here too.
        if (semicolon < 0 || hash < semicolon || line.mid(semicolon + 1, hash - semicolon - 1).trimmed() != "fully-qualified")
            continue;
        // After "#": the emoji, its version ("E1.0"), its name.
        const QList<QByteArray> parts = line.mid(hash + 1).trimmed().split(' ');
        if (parts.size() < 3)
            continue;
        const QString text = QString::fromUtf8(parts[0]);
        const QString name = QString::fromUtf8(parts.mid(2).join(' '));
        // "waving hand: medium skin tone" is a form of "waving hand".
        const int colon = name.lastIndexOf(QLatin1String(": "));
        // The last ": " splits off the suffix. Other suffixes, as in "flag: Japan", fall through
        // and stay part of the name.
        if (colon > 0) {
            const QString suffix = name.mid(colon + 2);
            const auto tone = std::find(kToneNames.begin(), kToneNames.end(), suffix);
            if (tone != kToneNames.end()) {
                // Example: "waving hand: medium skin tone" looks up "waving hand" and fills
                // tones[2]. A form listed before its base finds none and is dropped.
                if (const auto base = byName.constFind(name.left(colon)); base != byName.constEnd())
                    out.emoji_[*base].tones[std::size_t(tone - kToneNames.begin())] = text;
                continue;
            }
            if (suffix.contains(QLatin1String("skin tone")))
                continue;  // mixed tones of several people: reached through no single choice
        }
        // The index must be taken before the append, while size() is still the position of the new
        // emoji.
        byName.insert(name, int(out.emoji_.size()));
        out.emoji_.append({text, name, int(out.categories_.size() - 1), {}});
        ++out.categories_.last().count;
    }
    return out;
}

QList<int> EmojiCatalogue::search(const QString& query) const
{
    QList<int> found;
    if (query.isEmpty())
        return found;
    for (int i = 0; i < emoji_.size(); ++i)
        if (emoji_[i].name.contains(query, Qt::CaseInsensitive))
            found.append(i);
    return found;
}

const EmojiCatalogue::Emoji* EmojiCatalogue::find(const QString& text) const
{
    for (const Emoji& e : emoji_)
        if (e.text == text || std::find(e.tones.begin(), e.tones.end(), text) != e.tones.end())
            return &e;
    return nullptr;
}

} // namespace ch
