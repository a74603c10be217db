/*
 * Keeps accounts, community servers with their channels, and token grants in memory, and finds
 * records by scanning lists. The add methods stamp a new id and a UTC creation time on a record,
 * store it and return a reference to the stored copy, which callers then fill further. Tokens take
 * another path: issuing gives the plain text to the caller and stores its digest with a user and
 * an expiry, and a check hashes the presented text to find that grant. Only the id counter has a
 * lock.
 */
#include "devservice/World.h"
#include "devservice/world/SocialData.h"

#include "devservice/world/MessageData.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator>

namespace ch::devservice {

namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// The digest covers the raw salt followed by the UTF-8 password. Stored hashes are compared with a
// fresh result, so changing the order, encoding or algorithm makes every stored password fail.
QByteArray hashPassword(const QByteArray& salt, const QString& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUtf8());
    return hash.result();
}

// Compares in time independent of where the inputs differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differing bits gather here and the loop has no exit, so a mismatch in byte 0 costs as many
    // steps as one in byte 31. For example, 0x41 against 0x43 leaves 0x02, which no later byte can
    // clear.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

World::World() = default;

QString World::newId()
{
    // Time-ordered, as real services issue them: the text of a later id sorts after every
    // earlier one (clients compare the last id they saw as text to ask for what came after it).
    // 48 bits of milliseconds, then a 12-bit sequence that keeps ids of one millisecond (or of a
    // clock that stepped back) in order, then 62 random bits; in the UUID version 7 layout.
    static QMutex mutex;
    static quint64 lastMs = 0;
    static quint32 sequence = 0;
    quint64 ms = quint64(QDateTime::currentMSecsSinceEpoch());
    quint32 seq = 0;
    {
        QMutexLocker lock(&mutex);
        // A clock ahead of the last id starts a new millisecond at sequence 0. Otherwise the last
        // millisecond stays and the sequence grows, which gives 4096 ids; the next one borrows the
        // following millisecond, so lastMs can run ahead of the clock until the clock catches up.
        if (ms > lastMs) {
            lastMs = ms;
            sequence = 0;
        } else if (++sequence > 0xfff) {
            ++lastMs;
            sequence = 0;
        }
        ms = lastMs;
        seq = sequence;
    }
    const quint64 random = QRandomGenerator::system()->generate64();
    // The version digit 7 sits above the 12-bit sequence. With ms = 1 and seq = 2 this is 0x17002,
    // which prints as 00000000-0001-7002.
    const quint64 high = (ms << 16) | 0x7000u | seq;
    const quint64 low = 0x8000000000000000ull | (random >> 2);
    // Both halves are padded to 16 digits, so the cuts below fall in the right places and text
    // order equals numeric order.
    const QString hex = QStringLiteral("%1%2").arg(high, 16, 16, QLatin1Char('0')).arg(low, 16, 16, QLatin1Char('0'));
    return hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20);
}

void World::seedDemo()
{
    User& demo = addUser(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"),
                         QStringLiteral("demo"), QStringLiteral("Demo"));

    CommunityServer& commons =
        addCommunityServer(QStringLiteral("Corvid Commons"), QStringLiteral("corvid-commons"), demo.userId);
    commons.description = QStringLiteral("A place to meet other corvid fans");
    addChannel(commons.serverId, QStringLiteral("general"), QStringLiteral("text"));
    addChannel(commons.serverId, QStringLiteral("announcements"), QStringLiteral("announcement"));
    addChannel(commons.serverId, QStringLiteral("Lounge"), QStringLiteral("voice"));

    CommunityServer& rookery =
        addCommunityServer(QStringLiteral("Rookery Workshop"), QStringLiteral("rookery"), demo.userId);
    rookery.description = QStringLiteral("Builds, prints and projects");
    addChannel(rookery.serverId, QStringLiteral("general"), QStringLiteral("text"));
    addChannel(rookery.serverId, QStringLiteral("showcase"), QStringLiteral("forum"));
    addChannel(rookery.serverId, QStringLiteral("tasks"), QStringLiteral("board"));
    addChannel(rookery.serverId, QStringLiteral("Workbench"), QStringLiteral("voice"));

    // Two more people, so that a second client can sign in and talk to the demo account.
    User& rook = addUser(QStringLiteral("chough@corvidhall.test"), QStringLiteral("chough-password"), QStringLiteral("chough"),
                         QStringLiteral("Chough"));
    User& jay = addUser(QStringLiteral("jackdaw@corvidhall.test"), QStringLiteral("jackdaw-password"), QStringLiteral("jackdaw"),
                        QStringLiteral("Jackdaw"));
    commons.memberIds.append({rook.userId, jay.userId});
    rookery.memberIds.append(rook.userId);
    // The demo messages and direct-message channels, made now so that every route sees them.
    part<MessageData>();

    // Friendships in every state, seen from the demo account: Chough and Jackdaw are friends (of
    // each other too), Nutcracker has asked the demo account, the demo account has asked Starling, and
    // it has blocked Shrike. Treepie knows nobody yet: the one to add as a friend and to accept from
    // a second client.
    using Kind = Relationship::Kind;
    SocialData& social = part<SocialData>();
    const QString demoId = demo.userId;
    const QString roukId = rook.userId;
    const QString jayId = jay.userId;
    social.setRelationship(demoId, roukId, Kind::Friends, demoId);
    social.setRelationship(demoId, jayId, Kind::Friends, demoId);
    social.setRelationship(roukId, jayId, Kind::Friends, roukId);
    const QString crow = addUser(QStringLiteral("nutcracker@corvidhall.test"), QStringLiteral("nutcracker-password"),
                                 QStringLiteral("nutcracker"), QStringLiteral("Nutcracker")).userId;
    const QString starling = addUser(QStringLiteral("starling@corvidhall.test"), QStringLiteral("starling-password"),
                                     QStringLiteral("starling"), QStringLiteral("Starling")).userId;
    const QString shrike = addUser(QStringLiteral("shrike@corvidhall.test"), QStringLiteral("shrike-password"),
                                   QStringLiteral("shrike"), QStringLiteral("Shrike")).userId;
    addUser(QStringLiteral("treepie@corvidhall.test"), QStringLiteral("treepie-password"), QStringLiteral("treepie"),
            QStringLiteral("Treepie"));
    // The one operator of the demo world: only this account opens the operators' console.
    addUser(QStringLiteral("raven@corvidhall.test"), QStringLiteral("raven-password"), QStringLiteral("raven"),
            QStringLiteral("Raven")).isAdmin = true;
    // These two requests have the same kind and account order, and only the last argument tells
    // them apart. It names the account that asked: Nutcracker here, the demo account on the next
    // line.
    social.setRelationship(demoId, crow, Kind::Pending, crow);
    social.setRelationship(demoId, starling, Kind::Pending, demoId);
    social.setRelationship(demoId, shrike, Kind::Blocked, demoId);
}

// The reference returned is to the stored record, so further fields can be set through it, as
// seedDemo does with isAdmin. Email and handle are not compared with existing accounts here; of
// two equal ones, lookups return the one added first.
User& World::addUser(const QString& email, const QString& password, const QString& handle,
                     const QString& displayName)
{
    User user;
    user.userId = newId();
    user.email = email;
    user.globalHandle = handle;
    user.displayName = displayName;
    user.createdAt = QDateTime::currentDateTimeUtc();
    setPassword(user, password);
    m_users.push_back(std::move(user));
    return m_users.back();
}

void World::setPassword(User& user, const QString& password)
{
    user.passwordSalt = randomBytes(16);
    user.passwordHash = hashPassword(user.passwordSalt, password);
}

bool World::checkPassword(const User& user, const QString& password) const
{
    return sameBytes(hashPassword(user.passwordSalt, password), user.passwordHash);
}

User* World::userById(const QString& userId)
{
    for (User& user : m_users)
        if (user.userId == userId)
            return &user;
    return nullptr;
}

const User* World::userById(const QString& userId) const
{
    // The cast selects the other overload; without it this would call itself. That search must
    // therefore only read.
    return const_cast<World*>(this)->userById(userId);
}

User* World::userByEmail(const QString& email)
{
    for (User& user : m_users)
        if (user.email.compare(email, Qt::CaseInsensitive) == 0)
            return &user;
    return nullptr;
}

User* World::userByHandle(const QString& handle)
{
    for (User& user : m_users)
        if (user.globalHandle.compare(handle, Qt::CaseInsensitive) == 0)
            return &user;
    return nullptr;
}

CommunityServer& World::addCommunityServer(const QString& name, const QString& handle, const QString& ownerUserId)
{
    CommunityServer server;
    server.serverId = newId();
    server.name = name;
    server.handle = handle;
    server.ownerUserId = ownerUserId;
    server.createdAt = QDateTime::currentDateTimeUtc();
    // The owner becomes the first member. An empty owner id gives a server without members.
    if (!ownerUserId.isEmpty())
        server.memberIds.append(ownerUserId);
    m_servers.push_back(std::move(server));
    return m_servers.back();
}

CommunityServer* World::server(const QString& serverId)
{
    for (CommunityServer& server : m_servers)
        if (server.serverId == serverId)
            return &server;
    return nullptr;
}

const CommunityServer* World::server(const QString& serverId) const
{
    return const_cast<World*>(this)->server(serverId);
}

QString World::listenerIdOf(const QString& serverId) const
{
    const CommunityServer* s = server(serverId);
    // Follows one step only: if A names B as host and B names C, the answer for A is B. An id that
    // no server has comes back unchanged.
    return s && !s->hostServerId.isEmpty() ? s->hostServerId : serverId;
}

Channel& World::addChannel(const QString& serverId, const QString& name, const QString& type)
{
    CommunityServer* owner = server(serverId);
    // qFatal ends the process, so the server must exist before its channels are added.
    if (!owner)
        qFatal("devservice: a channel for the unknown server %s", qPrintable(serverId));
    Channel channel;
    channel.channelId = newId();
    channel.serverId = serverId;
    channel.name = name;
    channel.type = type;
    // The count before insertion numbers channels from 0: in the first demo server general gets 0,
    // announcements 1 and Lounge 2.
    channel.position = int(owner->channels.size());
    channel.createdAt = QDateTime::currentDateTimeUtc();
    owner->channels.push_back(std::move(channel));
    return owner->channels.back();
}

Channel* World::channel(const QString& channelId)
{
    for (CommunityServer& server : m_servers)
        for (Channel& channel : server.channels)
            if (channel.channelId == channelId)
                return &channel;
    return nullptr;
}

// No salt goes in, because the digest is the lookup key and the same token must always give the
// same key.
QByteArray World::digest(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QString World::randomToken()
{
    // 32 bytes make 44 Base64 characters including one of padding, so the token has 43. All are
    // ASCII, so Latin-1 reads them unchanged.
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Earlier grants of the user stay, so one account can hold several pairs at once. The user id is
// stored as given, without a lookup.
TokenPair World::issueTokens(const QString& userId)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TokenPair pair;
    pair.accessToken = randomToken();
    pair.refreshToken = randomToken();
    pair.accessExpiresAt = now.addSecs(m_accessLifetime.count());
    pair.refreshExpiresAt = now.addSecs(m_refreshLifetime.count());
    m_accessGrants.insert(digest(pair.accessToken), Grant{userId, pair.accessExpiresAt});
    m_refreshGrants.insert(digest(pair.refreshToken), Grant{userId, pair.refreshExpiresAt});
    return pair;
}

// No grant gives Unknown with an empty user id; a grant gives Valid or Expired with its user.
// Grants that have run out are not removed here, or Expired could no longer be told from Unknown.
// An expiry equal to the current moment counts as expired.
TokenCheck World::check(const QHash<QByteArray, Grant>& grants, const QString& token)
{
    if (token.isEmpty())
        return {};
    const auto it = grants.constFind(digest(token));
    if (it == grants.constEnd())
        return {};
    const TokenStatus status =
        it->expiresAt > QDateTime::currentDateTimeUtc() ? TokenStatus::Valid : TokenStatus::Expired;
    return {status, it->userId};
}

TokenCheck World::checkAccessToken(const QString& token) const
{
    return check(m_accessGrants, token);
}

TokenCheck World::checkRefreshToken(const QString& token) const
{
    return check(m_refreshGrants, token);
}

void World::revokeAccessToken(const QString& token)
{
    // With the grant gone the token becomes Unknown, whereas expireAccessTokens leaves it Expired.
    m_accessGrants.remove(digest(token));
}

void World::revokeRefreshToken(const QString& token)
{
    m_refreshGrants.remove(digest(token));
}

int World::expire(QHash<QByteArray, Grant>& grants, const QString& userId)
{
    // One second back, so that the strict comparison in check fails at once.
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-1);
    int count = 0;
    for (Grant& grant : grants) {
        // Grants that ended before this time keep their expiry and are not counted, so an
        // immediate second call returns 0 if no token was issued in between.
        if ((userId.isEmpty() || grant.userId == userId) && grant.expiresAt > past) {
            grant.expiresAt = past;
            ++count;
        }
    }
    return count;
}

int World::expireAccessTokens(const QString& userId)
{
    return expire(m_accessGrants, userId);
}

int World::expireRefreshTokens(const QString& userId)
{
    return expire(m_refreshGrants, userId);
}

void World::setTokenLifetimes(std::chrono::seconds access, std::chrono::seconds refresh)
{
    m_accessLifetime = access;
    m_refreshLifetime = refresh;
}

}  // namespace ch::devservice
