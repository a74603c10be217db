#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace ch {

class Router;

// The client's links:
//   <scheme>://join/<slug>        -> "/join/<slug>"    slug: ^[A-Za-z0-9-]{1,64}$
//   <scheme>://invite/<code>      -> "/invite/<code>"  code: ^[A-Za-z0-9]{1,64}$
// with exactly one path segment and no query, fragment, user or port. Scheme and host compare
// case-insensitively, the segment as it is.
std::optional<QString> parseDeepLink(const QUrl& uri, const QString& scheme);

// The links the service's mail pages return to the client with:
//   <scheme>://verify-email?status=success
//   <scheme>://verify-email?status=error[&message=<text, at most 300 characters>]
//   <scheme>://reset-password?token=<[A-Za-z0-9_-]{1,256}>
// give the same location of the router with the query re-encoded; anything else (another key,
// another status, control characters, a path, a fragment) gives nothing.
std::optional<QString> parseMailReturnLink(const QUrl& uri, const QString& scheme);

// The route of a link of either kind.
std::optional<QString> routeOfLink(const QUrl& uri, const QString& scheme);

// A link text as it arrives from outside; nothing when it is longer than 2048 characters or not
// a strictly valid URI.
std::optional<QUrl> readLinkText(const QString& text);

// The first launch argument that reads as a URI of `scheme`.
std::optional<QUrl> findLaunchDeepLink(const QStringList& arguments, const QString& scheme);

// Navigates to links, once for a link repeated within 2 seconds, and brings the window forward.
class DeepLinkHandler {
public:
    static constexpr qint64 kRepeatWindowMs = 2000;

    using Navigate = std::function<void(const QString& route)>;
    DeepLinkHandler(Navigate navigate, std::function<void()> foreground);

    // Without a navigation target nothing is handled (or remembered).
    void setNavigate(Navigate navigate) { navigate_ = std::move(navigate); }
    void handle(const std::optional<QUrl>& uri);

private:
    Navigate navigate_;
    std::function<void()> foreground_;
    QUrl last_;
    qint64 lastAtMs_ = 0;
    bool hasLast_ = false;
};

// Starts deep-link handling for the process: registers the scheme for the user, handles the
// launch link and takes the links that later starts hand over (the way links reach a running
// client here). Once per process.
void initDeepLinks(Router& router, const QStringList& arguments);

} // namespace ch
