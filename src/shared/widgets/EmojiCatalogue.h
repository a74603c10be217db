#pragma once

#include <QList>
#include <QString>

#include <array>

namespace ch {

// The Unicode emoji of the picker, from the emoji test data of the Unicode release the build
// embeds: the fully qualified emoji in their standard order, grouped into categories, each with
// its English name and, where the data lists them, its five skin-tone forms.
class EmojiCatalogue {
public:
    struct Emoji {
        QString text;
        QString name;
        int category = 0;
        // Light, medium-light, medium, medium-dark, dark; empty without skin tones.
        std::array<QString, 5> tones;
        QString withTone(int tone) const
        {
            return tone >= 1 && tone <= 5 && !tones[tone - 1].isEmpty() ? tones[tone - 1] : text;
        }
    };
    struct Category {
        QString name;  // as the data names the group ("Smileys & Emotion")
        int first = 0; // index of its first emoji
        int count = 0;
    };

    // The catalogue of the embedded data, read on first use.
    static const EmojiCatalogue& instance();
    // Reads emoji test data (for tests; the instance reads the embedded file).
    static EmojiCatalogue parse(const QByteArray& data);

    const QList<Emoji>& emoji() const { return emoji_; }
    const QList<Category>& categories() const { return categories_; }
    // Indexes of the emoji whose name contains `query`, ignoring case, in catalogue order; none
    // for an empty query.
    QList<int> search(const QString& query) const;
    // The emoji with this text (a skin-tone form finds its base), or null.
    const Emoji* find(const QString& text) const;

private:
    QList<Emoji> emoji_;
    QList<Category> categories_;
};

} // namespace ch
