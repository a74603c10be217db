// Feeds arbitrary bytes to the message text reader as a message body would arrive (decoded as
// UTF-8, so malformed sequences become replacement characters, and also as raw UTF-16 units, so
// lone surrogates occur). The reader must never crash, and writing what it read must give the
// text back exactly.
#include "shared/widgets/message_text/EmojiTokens.h"
#include "shared/widgets/message_text/MessageText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& text)
{
    const ch::MessageText parsed = ch::parseMessageText(text);
    if (ch::writeMessageText(parsed) != text)
        std::abort();
    (void)ch::plainTextOf(parsed);
    (void)ch::splitCustomEmojiSegments(text);
    (void)ch::applyEmojiShortcodes(text);
    (void)ch::isEmojiOnlyMessage(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    check(QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2)));
    return 0;
}
