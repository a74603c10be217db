/*
 * Turns English source texts into the text of one language, with the source text itself as the
 * fallback. lookupS picks the language from a locale and yields a Texts value; its translate asks
 * the shared German translator for German only, so English texts never load the catalogue.
 */
#include "core/locale/Texts.h"

#include "core/locale/CompactNumber.h"
#include "core/locale/LanguageCode.h"
#include "core/locale/LocaleLog.h"

#include <QCoreApplication>
#include <QTranslator>

namespace ch {

namespace {

// lupdate reads the context from here; Texts has no tr() of its own.
constexpr const char* kContext = "Texts";

} // namespace

QString Texts::localeName() const
{
    return language_ == Language::German ? QStringLiteral("de") : QStringLiteral("en");
}

QString Texts::translate(const char* context, const char* sourceText) const
{
    // An empty result means that the catalogue has no entry or did not load. It is passed over, so
    // a view shows the English text and not a blank.
    if (language_ == Language::German) {
        const QString german = germanAppCatalogue().translate(context, sourceText);
        if (!german.isEmpty())
            return german;
    }
    return QString::fromUtf8(sourceText);
}

QString Texts::shareAttachmentsCount(std::int64_t count) const
{
    // The template is translated before the number goes in, because the catalogue is keyed by the
    // text with its "%1". A count of 1 takes the singular; 0, 2 and negative counts take the
    // plural.
    const QString number = formatCompactNumber(count, language_);
    // Both languages have the CLDR plural rule "one" for exactly 1 and "other" for the rest.
    return count == 1 ? translate(kContext, QT_TRANSLATE_NOOP("Texts", "%1 attachment")).arg(number)
                      : translate(kContext, QT_TRANSLATE_NOOP("Texts", "%1 attachments")).arg(number);
}

UnsupportedLocale::UnsupportedLocale(const QString& locale)
    : std::invalid_argument(QStringLiteral("No texts for the unsupported locale \"%1\"").arg(locale).toStdString())
    , locale_(locale)
{
}

bool isSupportedLocale(QStringView locale)
{
    const QString code = canonicalLanguageCode(languageCodeOf(locale));
    return code == u"de" || code == u"en";
}

Texts lookupS(QStringView locale)
{
    const QString code = languageCodeOf(locale);
    if (code == u"de")
        return Texts(Language::German);
    if (code == u"en")
        return Texts(Language::English);
    throw UnsupportedLocale(locale.toString());
}

QTranslator& germanAppCatalogue()
{
    // Built on the first call and never deleted, so references to it stay valid until the process
    // ends. A failed load is not repeated: the empty translator is kept and the warning appears
    // once.
    static QTranslator* const catalogue = [] {
        auto* translator = new QTranslator;
        if (!translator->load(QStringLiteral("corvidhall_de"), QStringLiteral(":/i18n")))
            qCWarning(lcLocale).noquote() << "[locale] the German text catalogue is not linked in;"
                                             " German views show English texts";
        return translator;
    }();
    return *catalogue;
}

} // namespace ch
