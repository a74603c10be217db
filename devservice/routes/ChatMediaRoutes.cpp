#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/ChatShowcase.h"

namespace ch::devservice {

// The image of a custom emoji, as a community server serves it to every viewer.
void registerChatMediaRoutes(Router& router)
{
    router.add(Backend::Community, "GET", QStringLiteral("/api/v1/emojis/:emojiId"), Access::Public, [](RequestContext& ctx) {
        const QByteArray bytes = ctx.world().part<ChatShowcaseData>().emojiImages.value(ctx.param(QStringLiteral("emojiId")));
        if (bytes.isEmpty())
            return Reply::notFound(QStringLiteral("Unknown emoji"), QStringLiteral("unknown_emoji"));
        return Reply::bytes(bytes, "image/png");
    });
}

}  // namespace ch::devservice
