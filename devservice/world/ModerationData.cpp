/*
 * Looks up evidence files and registry entries by id, issues tokens that stand for a file for a
 * limited time, and fills a demo world with moderation cases. The seeding runs in order of
 * dependency: chat history, direct messages and evidence come first, because the reports and the
 * registry after them carry their ids. It writes into the message, direct-message, social and
 * account parts as well as its own, and returns before adding anything when an account, server or
 * channel it needs is missing. It does not look for an earlier run, so a second call adds another
 * set.
 */
#include "devservice/world/ModerationData.h"

#include "devservice/World.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/DmData.h"
#include "devservice/world/ForumData.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/SocialData.h"

#include <QRandomGenerator>
#include <QtEndian>

namespace ch::devservice {

namespace {

// BMP numbers are little-endian whatever the host's byte order is. The length is passed because
// the bytes may include zeros.
void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// An uncompressed 24-bit BMP of `w` × `h` with a diagonal gradient.
QByteArray gradientBmp(int w, int h)
{
    // BMP rows are padded to a multiple of four bytes. A width of 640 gives 1920 and needs no
    // padding; a width of 5 gives 15, rounded up to 16.
    const int row = (w * 3 + 3) & ~3;
    QByteArray out("BM", 2);
    // 54 is the number of bytes written before the first pixel, so a header field added or dropped
    // below changes this sum and the offset too. For 640 by 400 the size comes to 54 + 1920 * 400
    // = 768054.
    put32(out, quint32(54 + row * h));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h));
    // The length is explicit because the literal contains zero bytes, which would otherwise end it
    // early.
    out.append("\x01\x00\x18\x00", 4);
    put32(out, 0);
    put32(out, quint32(row * h));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // With a positive height a BMP stores its rows from the bottom up, so y = 0 is the lowest line
    // of the picture.
    for (int y = 0; y < h; ++y) {
        QByteArray line;
        // The bytes go in the order blue, green, red. At 640 by 400 blue runs from 40 to 199
        // across and green from 60 to 179 upwards, so each value fits in a byte.
        for (int x = 0; x < w; ++x)
            line.append(char(40 + 160 * x / w)).append(char(60 + 120 * y / h)).append(char(124));
        line.resize(row, '\0');
        out.append(line);
    }
    return out;
}

// Leaves the server and channel of the entity empty; the seeding fills them in for all reports in
// one later pass.
ModerationReport report(const QString& reporterId, const QString& type, const QString& entityId,
                        const QString& category, const QString& status, const QDateTime& at, const QString& detail = {})
{
    ModerationReport r;
    r.reportId = World::newId();
    r.reporterId = reporterId;
    r.entityType = type;
    r.entityId = entityId;
    r.category = category;
    r.status = status;
    r.detail = detail;
    r.createdAt = at;
    return r;
}

} // namespace

// Returns the stored entry itself, so a change made through the pointer lands in the registry.
// Null when no entry has the id.
RetentionRecord* ModerationData::retentionEntry(const QString& entryId)
{
    for (RetentionRecord& r : m_retention)
        if (r.entryId == entryId)
            return &r;
    return nullptr;
}

EvidenceFile* ModerationData::file(const QString& fileId)
{
    for (EvidenceFile& f : m_files)
        if (f.fileId == fileId)
            return &f;
    return nullptr;
}

// Four 32-bit numbers from the system's generator make 128 random bits. Each is padded to eight
// digits, so 0xab becomes "000000ab" and a token always has 32 characters. Whether the file exists
// is not checked, and a negative lifetime gives a token that has already expired.
QString ModerationData::issueToken(const QString& fileId, int lifetimeSeconds)
{
    QString token;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    m_tokens.insert(token, Token{fileId, QDateTime::currentDateTimeUtc().addSecs(lifetimeSeconds)});
    return token;
}

// Resolving does not use the token up: it works again and again until it expires. Unknown and
// expired tokens give the same empty answer, so a caller cannot tell them apart. Only the id comes
// back, and file() may still return null for it.
std::optional<QString> ModerationData::resolve(const QString& token)
{
    const auto it = m_tokens.constFind(token);
    if (it == m_tokens.constEnd() || it->expiresAt < QDateTime::currentDateTimeUtc())
        return std::nullopt;
    return it->fileId;
}

void seedModerationDemo(World& world)
{
    ModerationData& mod = world.part<ModerationData>();
    MessageData& messages = world.part<MessageData>();
    SocialData& social = world.part<SocialData>();
    // Taken once, so the distances between all the seeded times are exact however long the seeding
    // takes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const User* demo = world.userByHandle(QStringLiteral("demo"));
    const User* raven = world.userByHandle(QStringLiteral("raven"));
    const User* shrike = world.userByHandle(QStringLiteral("shrike"));
    const User* chough = world.userByHandle(QStringLiteral("chough"));
    const User* jackdaw = world.userByHandle(QStringLiteral("jackdaw"));
    CommunityServer* rookery = nullptr;
    for (CommunityServer& s : world.servers())
        if (s.handle == QLatin1String("rookery"))
            rookery = &s;
    // Everything below dereferences these pointers, so all of them are checked before the first
    // write.
    if (!demo || !raven || !shrike || !chough || !jackdaw || !rookery)
        return;
    Channel* general = nullptr;
    for (Channel& c : rookery->channels)
        if (c.name == QLatin1String("general"))
            general = &c;
    if (!general)
        return;

    // A long history in #general: two hours of chat, some of it edited, two lines deleted.
    const QList<const User*> speakers{demo, chough, jackdaw, shrike};
    QString reportedMessageId;
    const int total = 140;
    for (int i = 0; i < total; ++i) {
        const User* who = i == total - 12 ? shrike : speakers[i % speakers.size()];
        QString text = QStringLiteral("Build log %1: the feeder roof is %2.").arg(i + 1).arg(i % 3 == 0 ? QStringLiteral("**done**") : QStringLiteral("drying"));
        // addMessage stores the text unchanged, tags included.
        if (i == total - 12)
            text = QStringLiteral("<b>Nobody</b> wants your <script>alert(1)</script> builds, go away");
        StoredMessage& m = messages.addMessage(general->channelId, who->userId, text);
        // One line a minute: the first is 12000 seconds old (140 minutes plus an hour), the last
        // 3660.
        m.createdAt = now.addSecs(-60 * (total - i) - 3600);
        if (i == total - 12)
            reportedMessageId = m.messageId;
        if (i % 17 == 5) {
            m.updatedAt = m.createdAt.addSecs(30);
            mod.edits().append(MessageEdit{World::newId(), m.messageId, QStringLiteral("Build log %1 (first draft)").arg(i + 1),
                                           m.createdAt.addSecs(20)});
            // Every other edited line (5, 39, 73, 107) gets a second draft, stamped with the same
            // time as updatedAt.
            if (i % 34 == 5)
                mod.edits().append(MessageEdit{World::newId(), m.messageId, QStringLiteral("Build log %1 (second draft)").arg(i + 1),
                                               m.createdAt.addSecs(30)});
        }
    }
    // These two are never passed to addMessage, so a lookup in MessageData does not find them;
    // they exist only as retained copies. Their ids are used again by a report and by the
    // registry. The first was posted 5410 seconds ago, ten seconds before a line of the history.
    const RetainedMessage deletedA{World::newId(), general->channelId, shrike->userId,
                                   QStringLiteral("You will regret posting that feeder."), now.addSecs(-60 * 30 - 3600 - 10),
                                   now.addSecs(-1800)};
    const RetainedMessage deletedB{World::newId(), general->channelId, shrike->userId, QStringLiteral("Buy followers at spam.example"),
                                   now.addSecs(-60 * 20 - 3600 - 10), now.addSecs(-1200)};
    mod.retained() << deletedA << deletedB;

    // A direct-message thread between shrike and the demo account.
    DmData& dms = world.part<DmData>();
    // This reference is read again for the reports and the registry, so no other channel is added
    // in between.
    DmChannelRecord& dm = dms.addChannel({demo->userId, shrike->userId}, false, QString(), QString());
    QString reportedDmId;
    const QStringList dmLines{QStringLiteral("Hi, nice feeder."), QStringLiteral("Thanks!"),
                              QStringLiteral("Send me your password or I post your address."), QStringLiteral("Blocking you.")};
    for (qsizetype i = 0; i < dmLines.size(); ++i) {
        // Even lines come from shrike and odd ones from the demo account, so the third line, whose
        // id is kept for the report, is shrike's. The four are 600, 540, 480 and 420 seconds old.
        StoredMessage& m = messages.addMessage(dm.dmChannelId, i % 2 == 0 ? shrike->userId : demo->userId, dmLines[i]);
        m.createdAt = now.addSecs(-600 + 60 * i);
        dm.lastMessageAt = m.createdAt;
        if (i == 2)
            reportedDmId = m.messageId;
    }

    // Evidence: an image (big enough to be decoded scaled), a PDF and a video.
    mod.files() << EvidenceFile{World::newId(), QStringLiteral("feeder-photo.bmp"), QStringLiteral("image/bmp"), gradientBmp(640, 400)}
                << EvidenceFile{World::newId(), QStringLiteral("invoice.pdf"), QStringLiteral("application/pdf"),
                                QByteArray("%PDF-1.4\n% not a real document\n"), QStringLiteral("pending")}
                << EvidenceFile{World::newId(), QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), QByteArray(64, '\0'),
                                QStringLiteral("quarantined")};

    ForumData& forum = world.part<ForumData>();
    // The forum may be empty. The ids then stay empty too, and the two forum reports further down
    // are left out instead of pointing at nothing.
    const QString postId = forum.posts().isEmpty() ? QString() : forum.posts().first().postId;
    const QString commentId = forum.comments().isEmpty() ? QString() : forum.comments().first().commentId;

    // Together these cover the states pending, under review, dismissed, resolved and withdrawn.
    // files()[0] and files()[1] are meant to be the image and the PDF added above, which holds
    // only if the list was empty before and their order is kept.
    QList<ModerationReport> reports{
        report(demo->userId, QStringLiteral("user"), shrike->userId, QStringLiteral("harassment"), QStringLiteral("pending"),
               now.addSecs(-300), QStringLiteral("Keeps sending threats in DMs.")),
        report(chough->userId, QStringLiteral("cs_message"), reportedMessageId, QStringLiteral("hate_speech"),
               QStringLiteral("pending"), now.addSecs(-900), QStringLiteral("Insulting message with <b>markup</b>.")),
        report(demo->userId, QStringLiteral("dm_message"), reportedDmId, QStringLiteral("harassment"), QStringLiteral("under_review"),
               now.addSecs(-1500)),
        report(jackdaw->userId, QStringLiteral("cs_attachment"), mod.files()[0].fileId, QStringLiteral("csam"),
               QStringLiteral("pending"), now.addSecs(-200)),
        report(jackdaw->userId, QStringLiteral("cs_attachment"), mod.files()[1].fileId, QStringLiteral("illegal_content"),
               QStringLiteral("pending"), now.addSecs(-2200)),
        report(chough->userId, QStringLiteral("guild"), rookery->serverId, QStringLiteral("spam"), QStringLiteral("dismissed"),
               now.addSecs(-86400)),
        report(shrike->userId, QStringLiteral("cs_message"), deletedA.messageId, QStringLiteral("terrorism"),
               QStringLiteral("resolved"), now.addSecs(-7200)),
        report(jackdaw->userId, QStringLiteral("user"), chough->userId, QStringLiteral("other"), QStringLiteral("withdrawn"),
               now.addSecs(-90000)),
    };
    if (!postId.isEmpty())
        reports.append(report(jackdaw->userId, QStringLiteral("forum_post"), postId, QStringLiteral("misinformation"),
                              QStringLiteral("pending"), now.addSecs(-4000)));
    if (!commentId.isEmpty())
        reports.append(report(shrike->userId, QStringLiteral("forum_comment"), commentId, QStringLiteral("spam"),
                              QStringLiteral("pending"), now.addSecs(-5000)));
    // A long tail of spam reports, so that the queue pages.
    const QList<StoredMessage>& history = messages.messages(general->channelId);
    // Reports up to 56 messages from the start of the channel's list, fewer if the history is
    // shorter. Jackdaw reports the even ones and chough the odd ones, each a minute further back,
    // from 10000 to 13300 seconds ago.
    for (int i = 0; i < 56 && i < history.size(); ++i)
        reports.append(report(i % 2 ? chough->userId : jackdaw->userId, QStringLiteral("cs_message"), history[i].messageId,
                              QStringLiteral("spam"), QStringLiteral("pending"), now.addSecs(-10000 - 60 * i)));
    // Runs after the last append, so that every report passes through it, and completes each one
    // before copying it into the social part.
    for (ModerationReport& r : reports) {
        // The "cs_" prefix covers messages and attachments alike. Reports on users, direct
        // messages and the forum get no server.
        r.entityServerId = r.entityType.startsWith(QLatin1String("cs_")) || r.entityType == QLatin1String("guild")
                               ? rookery->serverId : QString();
        // Only the two message types get a channel; an attachment report names its server but
        // leaves the channel empty.
        r.entityChannelId = r.entityType == QLatin1String("cs_message") ? general->channelId
                            : r.entityType == QLatin1String("dm_message") ? dm.dmChannelId : QString();
        social.reports().append(r);
    }

    // The registry: the deleted lines of #general (one under a legal hold), an expired one, a purged
    // one, a deleted channel and a deleted server entry.
    const auto entry = [&](const QString& type, const QString& entityId, const QString& serverId, const QString& channelId,
                           const QString& author, const QString& reason, const QDateTime& holdUntil, const QString& cluster = {}) {
        // Every entry names raven as the one who acted, an hour ago, and starts out unpurged. The
        // object path is derived from the entity id.
        return RetentionRecord{World::newId(), type, entityId, serverId, channelId, author, raven->userId, reason, cluster,
                               {QStringLiteral("objects/") + entityId}, holdUntil, std::nullopt, now.addSecs(-3600)};
    };
    // Dates ahead of now (80, 25 and 12 days) are holds still running; those 2, 1 and 10 days back
    // have run out without a purge. files()[2] is the video, under the same condition on the
    // list's order as above.
    mod.retention() << entry(QStringLiteral("message"), deletedA.messageId, rookery->serverId, general->channelId, shrike->userId,
                             QStringLiteral("legal_hold:case-2291"), now.addDays(80))
                    << entry(QStringLiteral("message"), deletedB.messageId, rookery->serverId, general->channelId, shrike->userId,
                             QStringLiteral("moderator_deleted"), now.addDays(25))
                    << entry(QStringLiteral("dm_message"), reportedDmId, QString(), dm.dmChannelId, shrike->userId,
                             QStringLiteral("user_deleted"), now.addDays(-2))
                    << entry(QStringLiteral("attachment"), mod.files()[2].fileId, rookery->serverId, general->channelId,
                             shrike->userId, QStringLiteral("legal_hold"), now.addDays(-1))
                    << entry(QStringLiteral("server"), rookery->serverId, rookery->serverId, QString(), demo->userId,
                             QStringLiteral("owner_deleted"), now.addDays(12))
                    << entry(QStringLiteral("channel"), World::newId(), rookery->serverId, QString(), QString(),
                             QStringLiteral("moderator_deleted"), now.addDays(-10));
    // Kept in a variable first, because entry() takes no purge time. The hold ended 30 days ago
    // and the purge came 3 days ago, so the two are in a plausible order.
    RetentionRecord purged = entry(QStringLiteral("custom_emoji"), World::newId(), rookery->serverId, QString(), jackdaw->userId,
                                   QStringLiteral("user_deleted"), now.addDays(-30));
    purged.purgedAt = now.addDays(-3);
    mod.retention() << purged;

    AccountData& accounts = world.part<AccountData>();
    const auto request = [&](const User* who, const QString& kind, const QString& status, const QDateTime& at,
                             const QString& note = {}, const QStringList& clusters = {}) {
        // addDataRequest returns the stored record, and the lines below overwrite its state and
        // time. The reference is not kept after the call, so the next request cannot leave it
        // stale.
        DataRequestRecord& r = accounts.addDataRequest(who->userId, kind);
        r.status = status;
        r.requestedAt = at;
        r.reviewNote = note;
        r.pendingClusters = clusters;
        // A pending request has no reviewer yet. Any other state counts as reviewed by raven an
        // hour after it was made, so the export from 4 days ago was reviewed 3 days and 23 hours
        // ago.
        if (status != QLatin1String("pending")) {
            r.reviewedBy = raven->userId;
            r.reviewedAt = at.addSecs(3600);
        }
    };
    request(shrike, QStringLiteral("erasure"), QStringLiteral("pending"), now.addSecs(-5400));
    request(chough, QStringLiteral("export"), QStringLiteral("pending"), now.addSecs(-3000));
    // The only request with a cluster still outstanding, which fits its running state; the others
    // leave that list empty.
    request(jackdaw, QStringLiteral("export"), QStringLiteral("running"), now.addDays(-1), {}, {QStringLiteral("Loopback")});
    request(chough, QStringLiteral("export"), QStringLiteral("completed"), now.addDays(-4), QStringLiteral("Sent by mail link"));
    request(jackdaw, QStringLiteral("erasure"), QStringLiteral("rejected"), now.addDays(-9),
            QStringLiteral("Open legal hold on the account"));
}

}  // namespace ch::devservice
