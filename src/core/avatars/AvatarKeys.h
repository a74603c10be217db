#pragma once

#include <QString>

namespace ch {

// Cache keys of avatars and icons. A key is "<id>_<version>": the id is the key up to its last
// "_" (a user id, "srv_" + server id, "srvmember_" + server id + "_" + user id) and the version
// the text after it (the image's hash); a key without "_" is both.
QString userAvatarKey(const QString& userId, const QString& avatarHash);
QString serverIconKey(const QString& serverId, const QString& iconHash);
QString memberAvatarKey(const QString& serverId, const QString& userId, const QString& avatarHash);
QString avatarKeyId(const QString& key);
QString avatarKeyVersion(const QString& key);

// The URL with "v=<version>" added to its query ("&" when it already has one, else "?"), so that
// every version of an image has its own address.
QString withAvatarVersion(const QString& url, const QString& version);

// A media URL as the views receive it: a path beginning with "/" hangs from `baseUrl` (its
// trailing "/" dropped); any other text stays when it is an http or https URL with a host, and
// becomes "" otherwise (nothing is fetched from other schemes).
QString resolveMediaUrl(const QString& url, const QString& baseUrl);

// Whether a key may name a file in the cache directory: letters, digits, "_" and "-" only, at
// most 200 characters. Ids and hashes come from the services; anything else ("..", "/") is
// kept in memory only and never reaches the file system.
bool isSafeAvatarFileName(const QString& key);

} // namespace ch
