/*
 * Builds a channel that holds one message of many different kinds, together with the files
 * attached to them. The helpers at the top write each file format byte by byte in memory, so no
 * sample files are needed on disk. seedChatShowcase looks up the users and the server first, then
 * creates the channel, emojis, role and invite, because later message texts contain their ids. Its
 * small lambdas post messages on a running clock and hang attachments on them by message id.
 */
#include "devservice/world/ChatShowcase.h"

#include "devservice/World.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>

namespace ch::devservice {

namespace {

// The CRC-32 that both PNG chunks and zip entries require. It starts from all ones and inverts the
// result, so empty data gives 0 and the text "123456789" gives 0xCBF43926.
quint32 crc32(const QByteArray& data)
{
    // Built on the first call and reused afterwards. Each entry is the remainder of one byte
    // value, so the loop below handles a byte per step instead of a bit.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first: 480 becomes 00 00 01 E0.
void put32be(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
// RIFF and zip files store the lowest byte first: 40 becomes 28 00 00 00.
void put32le(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void put16le(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// A small PNG: rows of RGB pixels from `pixel(x, y)`.
template <class F>
QByteArray png(int w, int h, F pixel)
{
    QByteArray raw;
    raw.reserve((w * 3 + 1) * h);
    for (int y = 0; y < h; ++y) {
        // Every PNG row begins with a filter byte; 0 means the pixels follow unchanged. This is
        // the + 1 in the reserved size: a row of 480 pixels takes 1441 bytes.
        raw.append('\0');
        for (int x = 0; x < w; ++x) {
            // Read as 0xRRGGBB; the top eight bits are ignored.
            const quint32 rgb = pixel(x, y);
            raw.append(char(rgb >> 16)).append(char(rgb >> 8)).append(char(rgb));
        }
    }
    // The length counts the body alone, while the checksum covers the type and the body. A reader
    // rejects or misreads the chunk if the two are mixed up.
    const auto chunk = [](QByteArray& out, const char* type, const QByteArray& body) {
        put32be(out, quint32(body.size()));
        const QByteArray typed = QByteArray(type, 4) + body;
        out.append(typed);
        put32be(out, crc32(typed));
    };
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    put32be(header, quint32(w));
    put32be(header, quint32(h));
    // Eight bits per channel, RGB colour, and the standard compression, filter and no interlacing.
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // append would stop.
    header.append("\x08\x02\x00\x00\x00", 5);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", qCompress(raw).mid(4));  // a zlib stream without Qt's length prefix
    chunk(out, "IEND", {});
    return out;
}

QByteArray landscape()
{
    // The tests run from front to back: the sun, a disc of radius 40 around (340, 90), then the
    // hills, and the sky for what remains.
    return png(480, 270, [](int x, int y) -> quint32 {
        const double dx = x - 340, dy = y - 90;
        if (dx * dx + dy * dy < 40 * 40)
            return 0xFFD27A;
        const int sky = 60 + y / 3;
        // The ridge is a sine wave around row 190, reaching roughly 20 rows up and down.
        if (y > 190 + int(20 * std::sin(x / 40.0)))
            return quint32(0x1E << 16) | quint32((70 + y / 6) << 8) | 0x3A;
        // The parts are joined by shifting, so each must stay below 256. Sky reaches down to about
        // row 210, where blue is 120 + 70 = 190.
        return quint32((sky / 3) << 16) | quint32((sky / 2) << 8) | quint32(120 + y / 3);
    });
}

// A tall picture (a feather against the dusk), so that the client shows it in its own shape.
QByteArray portrait()
{
    return png(180, 300, [](int x, int y) -> quint32 {
        const double spine = 90 + 25 * std::sin(y / 60.0);
        // The half width follows half a sine wave: 0 at the top, 50 at row 150 and almost 0 again
        // at the bottom, which makes the feather pointed at both ends.
        const double half = 50 * std::sin(3.14159 * y / 300.0);
        // The remainder leaves out every third diagonal band inside the outline, where the
        // background shows through as gaps. The shade added below is at most 74, so it stays
        // within the blue byte (64 + 74 = 138).
        if (std::abs(x - spine) < half && (y / 6 + x / 9) % 3 != 0)
            return 0x2B2440 + quint32(y / 4);
        return quint32((40 + y / 6) << 16) | quint32((30 + y / 10) << 8) | quint32(90 + y / 5);
    });
}

// One second and a half of a falling tone, 16-bit mono PCM.
QByteArray wav(double seconds, double startHz)
{
    const int rate = 16000;
    // The caller sets the length: 3.0 seconds give 48000 samples, or 96000 bytes.
    const int n = int(seconds * rate);
    QByteArray pcm;
    pcm.reserve(n * 2);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double f = startHz * (1.0 - 0.3 * t / seconds);
        // Fades in over the first 1/20 second and out over the last, since a tone cut off abruptly
        // clicks. At 0.025 seconds the factor is 0.5.
        const double envelope = std::min(1.0, std::min(t * 20, (seconds - t) * 20));
        // Peaks at 8000 of the possible 32767. The value goes through qint16 first because
        // converting a negative double straight to an unsigned type is undefined; the second cast
        // keeps the bit pattern.
        put16le(pcm, quint16(qint16(8000 * envelope * std::sin(2 * M_PI * f * t))));
    }
    QByteArray out("RIFF");
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put32le(out, quint32(36 + pcm.size()));
    out.append("WAVEfmt ");
    put32le(out, 16);
    // Format 1 is plain PCM, and the next 1 is the channel count. With two bytes per sample, the
    // byte rate is twice the sample rate and a block is 2 bytes.
    put16le(out, 1);
    put16le(out, 1);
    put32le(out, rate);
    put32le(out, rate * 2);
    put16le(out, 2);
    put16le(out, 16);
    out.append("data");
    put32le(out, quint32(pcm.size()));
    return out + pcm;
}

// Two seconds of uncompressed video (a moving bar), as AVI.
QByteArray avi()
{
    // Bitmap rows must fill a multiple of 4 bytes. 96 pixels take 288, so no padding is written; a
    // width that breaks this would need it.
    const int w = 96, h = 54, frames = 20, fps = 10;
    const int frameBytes = w * h * 3;
    QList<QByteArray> images;
    for (int f = 0; f < frames; ++f) {
        QByteArray img;
        img.reserve(frameBytes);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The bar's centre moves across the full width over the clip: in frame 10 it is at
                // 10 * 96 / 20 = 48, so columns 43 to 53 are lit.
                const bool bar = std::abs(x - f * w / frames) < 6;
                // Uncompressed bitmaps store blue, green, red, so the bar's 30 D0 FF is a warm
                // yellow. The background values stay below 256 at this picture size.
                img.append(char(bar ? 0x30 : 0x60 + y)).append(char(bar ? 0xD0 : 0x30)).append(char(bar ? 0xFF : 0x40 + x));
            }
        images.append(img);
    }
    // A LIST counts its four-letter type in its size, hence the + 4; an ordinary chunk counts only
    // its body.
    const auto list = [](const char* type, const QByteArray& body) {
        QByteArray out("LIST");
        put32le(out, quint32(body.size() + 4));
        return out + QByteArray(type, 4) + body;
    };
    const auto chunk = [](const char* id, const QByteArray& body) {
        QByteArray out(id, 4);
        put32le(out, quint32(body.size()));
        out += body;
        // RIFF chunks begin at even offsets. The padding byte is not included in the size written
        // above.
        if (body.size() % 2)
            out.append('\0');
        return out;
    };
    QByteArray avih;
    // Starts with the microseconds per frame, 100000 at 10 frames a second, and the bytes per
    // second, 15552 * 10. The 0x10 announces the index that is appended as idx1.
    for (quint32 v : {quint32(1000000 / fps), quint32(frameBytes * fps), 0u, 0x10u, quint32(frames), 0u, 1u,
                      quint32(frameBytes), quint32(w), quint32(h), 0u, 0u, 0u, 0u})
        put32le(avih, v);
    QByteArray strh("vidsDIB ");
    // The frame rate is the quotient of two fields, here 10 / 1, and the length is counted in
    // frames.
    for (quint32 v : {0u, 0u, 0u, 1u, quint32(fps), 0u, quint32(frames), quint32(frameBytes), 0xFFFFFFFFu, 0u})
        put32le(strh, v);
    put16le(strh, 0);
    put16le(strh, 0);
    put16le(strh, quint16(w));
    put16le(strh, quint16(h));
    QByteArray strf;
    put32le(strf, 40);
    put32le(strf, quint32(w));
    put32le(strf, quint32(-h));  // top-down rows
    put16le(strf, 1);
    put16le(strf, 24);
    for (quint32 v : {0u, quint32(frameBytes), 0u, 0u, 0u, 0u})
        put32le(strf, v);
    QByteArray movi;
    QByteArray idx;
    // Index offsets count from the "movi" type word, so the first frame is at 4. Each frame adds
    // its 8-byte header and 15552 bytes, which puts the second at 15564.
    quint32 offset = 4;
    for (const QByteArray& img : images) {
        idx.append("00db");
        put32le(idx, 0x10);
        put32le(idx, offset);
        put32le(idx, quint32(img.size()));
        const QByteArray c = chunk("00db", img);
        movi += c;
        offset += quint32(c.size());
    }
    // The nesting is fixed by the format: the stream's header and format sit in "strl", inside
    // "hdrl", ahead of the frames, and the index comes last.
    const QByteArray body = QByteArray("AVI ") + list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)))
        + list("movi", movi) + chunk("idx1", idx);
    QByteArray out("RIFF");
    put32le(out, quint32(body.size()));
    return out + body;
}

QByteArray pdf()
{
    const QByteArray text = "BT /F1 24 Tf 72 720 Td (Rookery flight log) Tj ET";
    // An object's number is its position plus one, and references such as "4 0 R" rely on it.
    // Inserting or reordering entries means renumbering them. The stream's length is computed, so
    // the text can change freely.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray out("%PDF-1.4\n");
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, so it is the position of its first byte; the first
        // object starts at 9, right after the version line.
        offsets.append(int(out.size()));
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(out.size());
    // The table also lists the reserved entry 0, so five objects give a count of 6, here and in
    // the trailer.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, which is why the number is padded to ten digits and a
    // space precedes the line break: 9 becomes "0000000009 00000 n ".
    for (int o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A zip holding one stored (uncompressed) text file.
QByteArray zip()
{
    const QByteArray name = "nest-plans.txt";
    const QByteArray data = "Twigs, moss, a little wool. Build high.\n";
    // The checksum and both sizes are written twice, in the local header and in the central
    // directory, and must agree. Without compression the two sizes are equal, 40 bytes each.
    const quint32 crc = crc32(data);
    QByteArray local("PK\x03\x04", 4);
    put16le(local, 10);
    put16le(local, 0);
    put16le(local, 0);
    put16le(local, 0);
    put16le(local, 0);
    put32le(local, crc);
    put32le(local, quint32(data.size()));
    put32le(local, quint32(data.size()));
    put16le(local, quint16(name.size()));
    put16le(local, 0);
    local += name + data;
    QByteArray central("PK\x01\x02", 4);
    put16le(central, 20);
    put16le(central, 10);
    for (int i = 0; i < 4; ++i)
        put16le(central, 0);
    put32le(central, crc);
    put32le(central, quint32(data.size()));
    put32le(central, quint32(data.size()));
    put16le(central, quint16(name.size()));
    for (int i = 0; i < 4; ++i)
        put16le(central, 0);
    // The last of these two fields is the offset of the local header, 0 because the only entry
    // opens the file.
    put32le(central, 0);
    put32le(central, 0);
    central += name;
    QByteArray end("PK\x05\x06", 4);
    put16le(end, 0);
    put16le(end, 0);
    put16le(end, 1);
    put16le(end, 1);
    // Size and position of the central directory. It follows the local part directly, so its
    // offset is that part's length: 30 + 14 + 40 = 84.
    put32le(end, quint32(central.size()));
    put32le(end, quint32(local.size()));
    put16le(end, 0);
    return local + central + end;
}

QByteArray stlCube()
{
    QByteArray out = "solid perch\n";
    // Each face lists its four corners in order around the edge, which the split into triangles
    // below depends on.
    const int faces[6][4][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
                                {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
                                {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}};
    // Scales the unit corners, so the solid measures 20 by 20 by 30.
    const auto vertex = [](const int* v) {
        return "      vertex " + QByteArray::number(v[0] * 20) + " " + QByteArray::number(v[1] * 20) + " "
            + QByteArray::number(v[2] * 30) + "\n";
    };
    for (const auto& f : faces)
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            out += "  facet normal 0 0 0\n    outer loop\n";
            for (int i : tri)
                out += vertex(f[i]);
            out += "    endloop\n  endfacet\n";
        }
    return out + "endsolid perch\n";
}

} // namespace

// A round face in `colour` on the dark chat background, 64 × 64.
QByteArray emojiImage(quint32 colour)
{
    return png(64, 64, [colour](int x, int y) -> quint32 {
        // The centre lies between pixels 31 and 32, which keeps the face symmetrical in an even
        // width.
        const double dx = x - 31.5, dy = y - 31.5;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r > 30)
            return 0x1E1F22;
        // Two square eyes, ten pixels wide, tested before the mouth and the plain face colour; the
        // left one covers columns 17 to 26.
        if ((std::abs(dx + 10) < 5 && std::abs(dy + 8) < 5) || (std::abs(dx - 10) < 5 && std::abs(dy + 8) < 5))
            return 0x111111;
        if (dy > 8 && dy < 14 && std::abs(dx) < 14)
            return 0x111111;
        return colour;
    });
}

void seedChatShowcase(World& world)
{
    User* demo = world.userByHandle(QStringLiteral("demo"));
    User* magpie = world.userByHandle(QStringLiteral("magpie"));
    User* jackdaw = world.userByHandle(QStringLiteral("jackdaw"));
    CommunityServer* commons = nullptr;
    for (CommunityServer& s : world.servers())
        if (s.handle == QLatin1String("corvid-commons"))
            commons = &s;
    // Without these users and this server nothing is created, not even the channel.
    if (!demo || !magpie || !jackdaw || !commons)
        return;
    ServerData& servers = world.part<ServerData>();
    MessageData& data = world.part<MessageData>();
    ChatShowcaseData& media = world.part<ChatShowcaseData>();
    const QString serverId = commons->serverId;
    Channel& channel = world.addChannel(serverId, QStringLiteral("every-kind"), QStringLiteral("text"));
    const QString cid = channel.channelId;
    // Stays empty if the server has no such channel; it is used only in the mention text further
    // down.
    QString general;
    for (const Channel& c : commons->channels)
        if (c.name == QLatin1String("general"))
            general = c.channelId;

    // The emoji's record goes to ServerData and its picture to ChatShowcaseData, linked by the
    // same id.
    const auto emoji = [&](const QString& name, quint32 colour) {
        ServerEmoji e;
        e.emojiId = World::newId();
        e.serverId = serverId;
        e.name = name;
        e.createdBy = demo->userId;
        e.createdAt = QDateTime::currentDateTimeUtc();
        e.status = QStringLiteral("ready");
        servers.emojis(serverId).append(e);
        media.emojiImages.insert(e.emojiId, emojiImage(colour));
        // The token without its closing ">", so that a rarity digit can follow.
        return QStringLiteral("<:%1:%2").arg(name, e.emojiId);
    };
    const QString corvid = emoji(QStringLiteral("corvid"), 0x7C4DFF);
    const QString shiny = emoji(QStringLiteral("shiny"), 0xFFB74D);
    ServerRole& role = servers.addRole(serverId, QStringLiteral("Night Watch"), 0, 0x29B6F6);
    role.mentionable = true;
    const Invite& invite = servers.addInvite(serverId, demo->userId, std::nullopt, std::nullopt);

    // The clock starts 25 hours ago and moves forward with each post, so the messages keep their
    // order and lie in the past.
    QDateTime at = QDateTime::currentDateTimeUtc().addDays(-1).addSecs(-3600);
    // Messages are found again by id: the channel's list grows, and references into it move.
    const auto post = [&](const QString& author, const QString& content, int minutesLater = 2) {
        // The store's own creation time is replaced by the running clock. With minutesLater 0 a
        // message shares the time of the one before it.
        StoredMessage& m = data.addMessage(cid, author, content);
        at = at.addSecs(minutesLater * 60);
        m.createdAt = at;
        return m.messageId;
    };
    // Dereferences the lookup unchecked, so pass only ids that post returned.
    const auto msg = [&](const QString& id) -> StoredMessage& { return *data.message(id); };
    const auto attach = [&](const QString& messageId, const QString& owner, const QString& name, const QString& type,
                            const QByteArray& bytes, const QString& kind = QStringLiteral("file"),
                            std::optional<qint64> durationMs = std::nullopt) {
        // Marks the upload as already received and ready, takes over the message's time and
        // finally links the attachment to the message; without that last step no message would
        // refer to it.
        StoredAttachment& a = data.addAttachment(serverId, cid, owner);
        a.filename = name;
        a.contentType = type;
        a.sizeBytes = bytes.size();
        a.bytes = bytes;
        a.kind = kind;
        a.durationMs = durationMs;
        a.received = true;
        a.status = QStringLiteral("ready");
        a.createdAt = msg(messageId).createdAt;
        msg(messageId).attachmentIds.append(a.attachmentId);
        return a.attachmentId;
    };

    const QString hello = post(magpie->userId, QStringLiteral(
        "Welcome to **every-kind**! Here we try *all* the things: __underline__, ~~strike~~, ***both***, "
        "a ||hidden spoiler|| and some `inline code`. Escaped \\*stars\\* stay stars."));
    msg(hello).reactions.append({QStringLiteral("\U0001F44D"), {}, {magpie->userId, jackdaw->userId, demo->userId}});
    // Splitting "<:corvid:ID" at the colons gives "<", "corvid" and "ID", so field 2 is the
    // emoji's id.
    msg(hello).reactions.append({corvid + QLatin1Char('>'), corvid.section(QLatin1Char(':'), 2, 2), {jackdaw->userId}});
    post(magpie->userId, QStringLiteral("Links open only in the browser: https://example.org/docs and www.corvidhall.test — "
                                        "but never javascript:alert(1) or file:///etc/passwd."), 0);
    post(jackdaw->userId, QStringLiteral("Hey @%1, the @&%2 meets tonight. @everyone is welcome; see #%3.")
                              .arg(demo->userId, role.roleId, general));
    const QString code = post(demo->userId, QStringLiteral(
        "Here is the perch script:\n```py\ndef perch(bird, height=3):\n    # find a branch\n    return f\"{bird} sits at {height} m\"\n```\nand a shell one:\n```\nmake nest && ./nest --high\n```"));
    // An update time 90 seconds after creation makes this an edited message.
    msg(code).updatedAt = msg(code).createdAt.addSecs(90);
    // The closing ">" is added to corvid here, while shiny gets its digit first and ends up as
    // "<:shiny:ID:3>".
    post(magpie->userId, QStringLiteral("Emoji time :tada: \U0001F426 %1 and a rolled %2:3> and <e:\U0001F525:4>")
                             .arg(corvid + QLatin1Char('>'), shiny));
    post(jackdaw->userId, QStringLiteral("%1:4> \U0001F525 \u2764\uFE0F").arg(corvid), 0);
    const QString reply = post(demo->userId, QStringLiteral("Replying to the welcome — lovely :smile:"));
    msg(reply).replyToId = msg(hello).messageId;
    const QString forwarded = post(jackdaw->userId, QString());
    // The original's author, text and time are copied, so the forwarded message carries them
    // itself and has no content of its own.
    msg(forwarded).forwardedFrom = msg(hello).messageId;
    msg(forwarded).forwardedAuthorId = magpie->userId;
    msg(forwarded).forwardedContent = msg(hello).content;
    msg(forwarded).forwardedCreatedAt = msg(hello).createdAt;
    post(magpie->userId, QStringLiteral("Join our sister server: /invite/%1").arg(invite.code));
    const QString preview = post(jackdaw->userId, QStringLiteral("Reading https://example.org/corvids about clever birds"));
    msg(preview).extraJson.insert(QStringLiteral("embeds"), QJsonArray{QJsonObject{
        {QStringLiteral("embed_id"), World::newId()},
        {QStringLiteral("url"), QStringLiteral("https://example.org/corvids")},
        {QStringLiteral("title"), QStringLiteral("Corvids are clever")},
        {QStringLiteral("description"), QStringLiteral("Crows, ravens and jays solve puzzles, use tools and remember faces for years.")},
        {QStringLiteral("site_name"), QStringLiteral("Example Birds")},
        {QStringLiteral("status"), QStringLiteral("available")}}});
    post(magpie->userId, QStringLiteral("Video: https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42"));

    const QString files = post(demo->userId, QStringLiteral("Photos from the ridge and the flight log"));
    attach(files, demo->userId, QStringLiteral("ridge.png"), QStringLiteral("image/png"), landscape());
    attach(files, demo->userId, QStringLiteral("feather.png"), QStringLiteral("image/png"), portrait());
    attach(files, demo->userId, QStringLiteral("flight-log.pdf"), QStringLiteral("application/pdf"), pdf());
    const QString bundle = post(magpie->userId, QStringLiteral("Plans and a model of the perch"));
    attach(bundle, magpie->userId, QStringLiteral("nest-plans.zip"), QStringLiteral("application/zip"), zip());
    attach(bundle, magpie->userId, QStringLiteral("perch.stl"), QStringLiteral("application/octet-stream"), stlCube());
    const QString sounds = post(jackdaw->userId, QStringLiteral("Recorded this call at dawn"));
    attach(sounds, jackdaw->userId, QStringLiteral("dawn-msg(call).wav"), QStringLiteral("audio/wav"), wav(3.0, 660));
    // A voice message is an attachment of kind "voice" without text. The 2000 milliseconds must
    // match the 2.0 seconds of sound.
    const QString voice = post(jackdaw->userId, QString(), 0);
    attach(voice, jackdaw->userId, QStringLiteral("voice-message.wav"), QStringLiteral("audio/wav"), wav(2.0, 330),
           QStringLiteral("voice"), 2000);
    const QString clip = post(magpie->userId, QStringLiteral("A tiny clip"));
    attach(clip, magpie->userId, QStringLiteral("flyby.avi"), QStringLiteral("video/x-msvideo"), avi());

    const QString gone = post(jackdaw->userId, QStringLiteral("oops"));
    // The message stays in the store with its text and only carries the flag.
    msg(gone).extraJson.insert(QStringLiteral("is_deleted"), true);
    const QString call = post(demo->userId, QString());
    // A call is an ordinary empty message whose type and details live in the extra JSON; 65
    // seconds are 1:05.
    msg(call).extraJson.insert(QStringLiteral("type"), QStringLiteral("call"));
    msg(call).extraJson.insert(QStringLiteral("call_meta"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("ended")},
                                                                   {QStringLiteral("duration_secs"), 65}});
    post(magpie->userId, QStringLiteral("That's every kind. \U0001F389"));
}

}  // namespace ch::devservice
