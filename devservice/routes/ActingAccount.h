#pragma once

// The control routes that act as another account of the world (scripts/companion and
// scripts/second-account) name that account by its handle in one key of the request body.

#include <QMap>
#include <QString>

namespace ch::devservice {

struct RequestContext;
struct User;

// The account whose handle the body holds under `key`; null, with a field error under `key`,
// when the key is missing or no account has that handle.
User* actingAccount(RequestContext& ctx, const QString& key, QMap<QString, QString>& errors);

}  // namespace ch::devservice
