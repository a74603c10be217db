/*
 * Works out the effective language and applies it to the application's translators and the
 * registered QML engines. Changes of the chosen locale or of the system list are stored and then
 * go through update(), which resolves the language again and does nothing further when the result
 * is the same. Otherwise it swaps the translators, retranslates the engines and emits the signal,
 * in that order.
 */
#include "core/locale/LanguageController.h"

#include "core/locale/LanguageCode.h"
#include "core/locale/LocaleLog.h"
#include "core/locale/LocaleNotifier.h"
#include "core/state/ProviderContainer.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QTranslator>

namespace ch {

namespace {

// Canonicalises before comparing, and ignores region and script: "de_AT" gives German, "fr" gives
// nothing.
std::optional<Language> supportedLanguage(const QString& locale)
{
    const QString code = canonicalLanguageCode(languageCodeOf(locale));
    if (code == u"en")
        return Language::English;
    if (code == u"de")
        return Language::German;
    return std::nullopt;
}

} // namespace

LanguageController::LanguageController(QObject* parent)
    : QObject(parent)
    , systemLanguages_(QLocale::system().uiLanguages())
{
    // Applies the system's language at once; this first run emits no languageChanged.
    update();
}

LanguageController::~LanguageController()
{
    localeSubscription_.cancel();
    removeTranslators();
}

Language LanguageController::resolve(const std::optional<QString>& chosen, const QStringList& systemLanguages)
{
    // A choice without texts does not fall through to the system list: "fr" on a German system
    // gives English.
    if (chosen)
        return supportedLanguage(*chosen).value_or(Language::English);
    for (const QString& locale : systemLanguages) {
        // Unsupported entries are skipped, so "fr-FR", "de-AT", "en-US" resolves to German.
        if (const auto language = supportedLanguage(locale))
            return *language;
    }
    return Language::English;
}

void LanguageController::setChosenLocale(const std::optional<QString>& locale)
{
    if (chosen_ == locale)
        return;
    chosen_ = locale;
    update();
}

void LanguageController::follow(ProviderContainer& container)
{
    localeSubscription_ = container.listen(
        localeProvider, [this](const std::optional<QString>*, const std::optional<QString>& next) { setChosenLocale(next); });
    // The listener reports changes, so the present value is read separately; setChosenLocale
    // ignores a repeated value.
    setChosenLocale(container.read(localeProvider));
}

void LanguageController::setSystemLanguages(const QStringList& languages)
{
    if (systemLanguages_ == languages)
        return;
    systemLanguages_ = languages;
    update();
}

void LanguageController::registerEngine(QQmlEngine* engine)
{
    if (!engine)
        return;
    // Engines are not owned, and a destroyed one leaves a null pointer in the list.
    engines_.removeIf([](const QPointer<QQmlEngine>& e) { return e.isNull(); });
    if (!engines_.contains(engine))
        engines_.append(engine);
    // Also brings an engine registered after start-up to the language already in effect.
    retranslate(engine);
}

void LanguageController::update()
{
    // A stored choice the client has no texts for stays stored and shows English; say so once.
    if (chosen_ && !supportedLanguage(*chosen_) && !reportedCodes_.contains(*chosen_)) {
        reportedCodes_.insert(*chosen_);
        qCWarning(lcLocale).noquote() << QStringLiteral("[locale] no texts for the chosen language \"%1\" — showing English")
                                             .arg(*chosen_);
    }
    const Language next = resolve(chosen_, systemLanguages_);
    // language_ starts as English, so applied_ is what lets the first run through when English is
    // the result.
    if (applied_ && next == language_)
        return;
    const bool changed = applied_;
    // Set before the engines are retranslated, because retranslate() reads the code from it.
    language_ = next;
    applied_ = true;
    installTranslators(next);
    for (const QPointer<QQmlEngine>& engine : std::as_const(engines_)) {
        if (engine)
            retranslate(engine);
    }
    if (changed)
        emit languageChanged();
}

void LanguageController::installTranslators(Language language)
{
    // Clearing first keeps a translator from being installed twice. English then needs none, as
    // the source texts are English.
    removeTranslators();
    if (language != Language::German)
        return;
    // Searched last-installed first: Qt's own texts (standard dialogs and controls) go in first so
    // that the client's catalogue takes precedence.
    const QString qtDirectory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : {QStringLiteral("qtbase_de"), QStringLiteral("qtdeclarative_de")}) {
        auto translator = std::make_unique<QTranslator>();
        // A Qt catalogue that fails to load is dropped and the others still go in.
        if (translator->load(name, qtDirectory) && QCoreApplication::installTranslator(translator.get()))
            qtTranslators_.push_back(std::move(translator));
    }
    appCatalogueInstalled_ = QCoreApplication::installTranslator(&germanAppCatalogue());
}

void LanguageController::removeTranslators()
{
    if (appCatalogueInstalled_)
        QCoreApplication::removeTranslator(&germanAppCatalogue());
    appCatalogueInstalled_ = false;
    for (const auto& translator : qtTranslators_)
        QCoreApplication::removeTranslator(translator.get());
    // Destroyed only after the application has let go of them.
    qtTranslators_.clear();
}

void LanguageController::retranslate(QQmlEngine* engine) const
{
    engine->setUiLanguage(languageCode());
    engine->retranslate();
}

} // namespace ch
