#pragma once

#include "core/locale/Texts.h"
#include "core/state/Subscription.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class QQmlEngine;
class QTranslator;

namespace ch {

class ProviderContainer;

// Decides the language the client runs in and puts it into effect, at start-up and whenever the
// choice changes: installs (or removes) the German translators and retranslates every registered
// QML engine, so that every qsTr()/tr() text changes in place.
//
// The effective language is the chosen locale when there is one, else the first of the system's
// preferred UI languages whose language is English or German; anything else is English. Views
// read it as Qt.uiLanguage ("en" or "de"); C++ code asks texts().
class LanguageController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ languageCode NOTIFY languageChanged)

public:
    explicit LanguageController(QObject* parent = nullptr);
    ~LanguageController() override;

    // The user's choice; none follows the system's preferred languages.
    void setChosenLocale(const std::optional<QString>& locale);
    std::optional<QString> chosenLocale() const { return chosen_; }

    // Takes the choice from localeProvider of the container: its value now and every change
    // after, until this controller goes away or follows another container.
    void follow(ProviderContainer& container);

    // The system's preferred UI languages, most preferred first. Defaults to
    // QLocale::system().uiLanguages(); tests set their own.
    void setSystemLanguages(const QStringList& languages);

    // Keeps the engine's Qt.uiLanguage and texts in step with the language (not owned).
    void registerEngine(QQmlEngine* engine);

    Language language() const { return language_; }
    Texts texts() const { return Texts(language_); }
    QString languageCode() const { return texts().localeName(); }

    // The resolution rule on its own, for a chosen locale and a list of preferred languages.
    static Language resolve(const std::optional<QString>& chosen, const QStringList& systemLanguages);

signals:
    void languageChanged();

private:
    void update();
    void installTranslators(Language language);
    void removeTranslators();
    void retranslate(QQmlEngine* engine) const;

    std::optional<QString> chosen_;
    QStringList systemLanguages_;
    Language language_ = Language::English;
    bool applied_ = false;
    QList<QPointer<QQmlEngine>> engines_;
    std::vector<std::unique_ptr<QTranslator>> qtTranslators_;
    bool appCatalogueInstalled_ = false;
    QSet<QString> reportedCodes_;
    Subscription localeSubscription_;
};

} // namespace ch
