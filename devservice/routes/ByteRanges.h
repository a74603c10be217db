#pragma once

#include "devservice/Router.h"

namespace ch::devservice {

// A stored file as a download answers it: the whole file (200), or the one byte range a
// `Range: bytes=…` header asks for (206 with Content-Range), so that players can seek; a range
// that lies wholly past the end is 416. A header that is not one plain byte range is ignored and
// the whole file sent, as HTTP allows.
Reply rangedBytes(const RequestContext& ctx, const QByteArray& body, const QByteArray& contentType);

}  // namespace ch::devservice
