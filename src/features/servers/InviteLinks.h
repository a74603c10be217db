#pragma once

#include "shared/utils/InviteCode.h"

#include <QString>

#include <optional>

namespace ch {

// The links that lead people into a community server:
//   invite link   <base>/invite/<code>     corvidhall://invite/<code>
//   server link   <base>/join/<slug>       corvidhall://join/<slug>
// where the slug is the server's vanity slug, else its handle. Links are plain strings: codes and
// slugs go in as the server gave them.

// The product's public web origin, which serves the "/invite/" and "/join/" pages and the
// download section.
inline constexpr QLatin1String kPublicWebOrigin{"https://corvidhall.app"};
// The app's own URL scheme.
inline constexpr QLatin1String kAppScheme{"corvidhall"};

// The client's own web origin; none for the desktop client, which is not served from the web.
std::optional<QString> ownWebOrigin();

// The own web origin when there is one, else the public web origin.
QString shareLinkBase();
QString inviteLinkFor(const QString& code);
QString joinLinkFor(const QString& slug);
// The app-scheme forms of the same links.
QString appInviteLinkFor(const QString& code);
QString appJoinLinkFor(const QString& slug);
// Where "Download for desktop" leads.
QString downloadPageUrl();

// The first invite code in a message text: a "/invite/<letters and digits>" that is a relative
// path, an app-scheme link or a link without scheme, or an absolute web link on the client's own
// origin. Absolute web links of other origins are passed over. Null when there is none.
std::optional<QString> extractInviteCode(const QString& text);

// Whether the sign-in page may follow a "redirect" location: a path of this client only. The rule
// itself belongs to the router (core/router/RedirectRules.h), which the sign-in page reads.
bool isSafeInternalRedirect(const std::optional<QString>& location);

} // namespace ch
