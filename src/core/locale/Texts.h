#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <stdexcept>

class QTranslator;

namespace ch {

// The two languages the client speaks.
enum class Language { English, German };

// The texts of one language (English or German) as a value. A view or formatter that has no
// Texts at all ("no texts loaded", e.g. outside the localized tree) shows English; callers model
// that case with std::optional<Texts>.
class Texts {
public:
    constexpr explicit Texts(Language language) : language_(language) {}

    Language language() const { return language_; }
    // "en" or "de": the locale name and the canonical code of the language, which number
    // formatting and plural rules use.
    QString localeName() const;
    QString languageCode() const { return localeName(); }

    // The text of an English source text in this language: the source itself for English, the
    // German of the client's catalogue for German (the source when the catalogue has none).
    // Mark the source with QT_TRANSLATE_NOOP / QT_TR_NOOP so that lupdate collects it.
    QString translate(const char* context, const char* sourceText) const;

    // "1 attachment" / "1 Anhang" for exactly 1, "<n> attachments" / "<n> Anhänge" otherwise (0
    // included); the count in the compact number format of the language ("1.5K", "1500").
    QString shareAttachmentsCount(std::int64_t count) const;

    friend bool operator==(const Texts&, const Texts&) = default;

private:
    Language language_;
};

// The name the rest of the client knows the texts object by.
using S = Texts;

// Thrown by lookupS for a locale whose language the client has no texts for.
class UnsupportedLocale : public std::invalid_argument {
public:
    explicit UnsupportedLocale(const QString& locale);
    QString locale() const { return locale_; }

private:
    QString locale_;
};

// True when the canonical language code of the locale is "de" or "en".
bool isSupportedLocale(QStringView locale);

// The texts of the locale's language: "de" gives German, "en" English; any other language throws
// UnsupportedLocale naming the locale.
Texts lookupS(QStringView locale);

// The process-wide translator of the client's German catalogue (":/i18n/corvidhall_de.qm",
// compiled by ch_l10n), loaded on first use. It translates nothing when the catalogue is not
// linked into the executable.
QTranslator& germanAppCatalogue();

} // namespace ch
