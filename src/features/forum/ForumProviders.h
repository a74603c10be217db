#pragma once

// The forum stores, one per key, each disposed when nothing watches it. They never call each
// other: each follows the selected server's gateway on its own.

#include "features/forum/ForumCategoryNotifier.h"
#include "features/forum/ForumNotifier.h"
#include "features/forum/ForumPostNotifier.h"

#include "core/state/ProviderContainer.h"

namespace ch {

// The thread list of a forum or board channel.
inline const NotifierFamily<ForumNotifier, ForumKey> forumProvider{
    "forumProvider", [](Ref& ref, const ForumKey& key) { return std::make_unique<ForumNotifier>(ref, key); }};

// The categories and the tags of a channel, by channel id.
inline const NotifierFamily<ForumCategoryNotifier, QString> forumCategoryProvider{
    "forumCategoryProvider",
    [](Ref& ref, const QString& channelId) { return std::make_unique<ForumCategoryNotifier>(ref, channelId); }};
inline const NotifierFamily<ForumTagNotifier, QString> forumTagProvider{
    "forumTagProvider", [](Ref& ref, const QString& channelId) { return std::make_unique<ForumTagNotifier>(ref, channelId); }};

// One open thread, by post id.
inline const NotifierFamily<ForumPostNotifier, QString> forumPostProvider{
    "forumPostProvider", [](Ref& ref, const QString& postId) { return std::make_unique<ForumPostNotifier>(ref, postId); }};

} // namespace ch
