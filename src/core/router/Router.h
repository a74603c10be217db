#pragma once

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "core/router/RouteTable.h"

namespace ch {

// The client's router: the current location, the pages it shows, and navigation with redirects.
// One instance is created and kept for the life of the process; it holds no global state, so
// tests make as many as they like.
//
// The first location is "/". Nothing is resolved until start() (or the first go() or refresh()),
// so that the redirect can be installed first and the very first page is already redirected.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router is created by the application")
    // Path and query of the location shown.
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    // The decoded query parameters of the location (the first value of a repeated name).
    Q_PROPERTY(QVariantMap query READ query NOTIFY locationChanged)
    // The page of the root navigator: {name, key, url, placeholder, shell, args, path, frameColor}.
    Q_PROPERTY(QVariantMap rootPage READ rootPage NOTIFY pagesChanged)
    // The shell's nested stack, bottom first, in the same form; empty outside the shell.
    Q_PROPERTY(QVariantList shellPages READ shellPages NOTIFY pagesChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY pagesChanged)

public:
    // Called with the path (without query) before every navigation; returns the location to go
    // to instead, or nothing to stay.
    using Redirect = std::function<std::optional<QString>(const QString& path)>;
    // Redirects allowed in a row for one navigation; one more is an error of the router.
    static constexpr int kMaxRedirects = 5;

    explicit Router(QObject* parent = nullptr);

    void setRedirect(Redirect redirect);

    // Page registry: a page name (see Pages) to the URL of its QML component. Pages without
    // one show the placeholder page.
    void registerPage(const QString& name, const QUrl& url);
    bool hasPage(const QString& name) const;
    Q_INVOKABLE QUrl pageUrl(const QString& name) const;
    static QUrl placeholderUrl();

    QString location() const { return m_match.location(); }
    QString path() const { return m_match.path; }
    QVariantMap query() const;
    Q_INVOKABLE QString queryParameter(const QString& name) const;
    const RouteMatch& currentMatch() const { return m_match; }
    bool isStarted() const { return m_started; }

    QVariantMap rootPage() const;
    QVariantList shellPages() const;
    bool canPop() const { return m_match.shellPages.size() > 1; }

public slots:
    // Resolves the first location ("/") unless a navigation already happened.
    void start();
    // Replaces the stack with the location's pages (after the redirect).
    void go(const QString& location);
    // Removes the top page of the shell's nested stack and shows its parent's location (query
    // kept); false when the location has only one page.
    bool pop();
    // Runs the redirect again on the current location.
    void refresh();

signals:
    void locationChanged();
    // After every navigation, also when the location stayed the same: views compare page keys.
    void pagesChanged();

private:
    void navigate(const QString& requested);
    QVariantMap toVariant(const PageSpec& page) const;

    Redirect m_redirect;
    QHash<QString, QUrl> m_pages;
    RouteMatch m_match;
    bool m_started = false;
};

} // namespace ch
