#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/UpdateData.h"

namespace ch::devservice {

// The release feed of the client's updater and its signed package.
void registerUpdateRoutes(Router& router)
{
    router.add(Backend::Global, "GET", QStringLiteral("/corvidhall-updates/win/live"), Access::Public,
               [](RequestContext& c) {
                   return Reply::bytes(c.world().part<UpdateData>().feedDocument(), "application/json");
               });
    router.add(Backend::Global, "GET", QStringLiteral("/corvidhall-updates/win/packages/:version"), Access::Public,
               [](RequestContext& c) {
                   const UpdateData& data = c.world().part<UpdateData>();
                   if (c.param(QStringLiteral("version")) != data.version)
                       return Reply::notFound(QStringLiteral("No such release"));
                   const QByteArray bytes = data.servedPackage();
                   if (data.cutAfterBytes < 0 || data.cutAfterBytes >= bytes.size())
                       return Reply::bytes(bytes, "application/octet-stream");
                   // The full length is announced, part of the body is sent, then the connection closes.
                   return Reply::bytes(bytes.left(data.cutAfterBytes), "application/octet-stream")
                       .withHeader("Content-Length", QByteArray::number(bytes.size()))
                       .withHeader("Connection", "close");
               });
}

}  // namespace ch::devservice
