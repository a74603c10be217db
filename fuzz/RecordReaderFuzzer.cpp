// Feeds arbitrary bytes to the record readers the way an answer body reaches them: as a message
// page (a list of messages) and as a user. A reader must never crash; it gives a record or throws
// DataError, nothing else.
#include "models/DataError.h"
#include "models/Message.h"
#include "models/User.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <class Read>
void readsOrFailsCleanly(Read&& read)
{
    try {
        read();
    } catch (const ch::DataError&) {
    } catch (...) {
        std::abort();  // any other failure escapes the callers' handling
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readsOrFailsCleanly([&] {
        for (const ch::Message& m : ch::parseRecordList<ch::Message>(bytes))
            (void)m.toString();
    });
    readsOrFailsCleanly([&] { (void)ch::parseRecord<ch::User>(bytes).toJson().dump(); });
    return 0;
}
