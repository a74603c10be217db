#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

namespace ch::devservice {

// An account of the global service. The password is kept only as a salted hash.
struct User {
    QString userId;
    QString email;
    QString globalHandle;
    QString displayName;
    QByteArray passwordSalt;
    QByteArray passwordHash;
    bool emailVerified = true;
    bool isAdmin = false;
    QDateTime createdAt;
};

struct Channel {
    QString channelId;
    QString serverId;
    QString categoryId;  // empty: top level
    QString type;        // "text", "voice", "announcement", "forum", "board", "separator"
    QString name;
    QString topic;
    int position = 0;  // inside the category, or among the top-level entries without one
    int topLevelPosition = 0;
    QDateTime createdAt;
    int userLimit = 0;  // 0: no limit
    int voiceBitrateKbps = 48;
    bool voiceStereo = false;
    bool voiceDtx = true;
    bool voiceRed = false;
    std::optional<bool> allowVoiceMessagesOverride;  // none: follows the server
    qint64 permissionsVersion = 1;  // raised on every override change
};

// A community server: registered with the global service and served by its own listener, whose
// base URL is `csUrl` (empty until the service starts a listener for it).
struct CommunityServer {
    QString serverId;
    QString name;
    QString handle;
    QString description;
    QString ownerUserId;
    QString csUrl;
    QDateTime createdAt;
    QStringList memberIds;
    QString iconUrl;  // empty: no icon
    QString iconThumbUrl;
    QString iconHash;
    QString joinMode = QStringLiteral("open");  // "open", "invite_only" or "closed"
    std::optional<qint64> maxUploadBytes;  // none: the service default
    QStringList allowedMimeCategories;
    bool allowVoiceMessages = true;
    QString autoRoleId;  // empty: none; given to every member who joins
    // Served by the listener of another server (several servers at one address), or by none at
    // all: such a server is listed with an address nothing answers on.
    QString hostServerId;
    bool unreachable = false;
    std::list<Channel> channels;  // a list so that references stay valid as channels are added
};

struct TokenPair {
    QString accessToken;
    QString refreshToken;
    QDateTime accessExpiresAt;
    QDateTime refreshExpiresAt;
};

enum class TokenStatus { Valid, Expired, Unknown };

struct TokenCheck {
    TokenStatus status = TokenStatus::Unknown;
    QString userId;  // set for valid and expired tokens
};

// The in-memory data that the global service and every community server share. Tokens are opaque
// random strings; only their SHA-256 digests are kept, so a token cannot be read back from here.
class World {
public:
    World();

    // Adds the demo account and two community servers, owned by it, with a few channels each.
    void seedDemo();

    User& addUser(const QString& email, const QString& password, const QString& handle,
                  const QString& displayName);
    User* userById(const QString& userId);
    const User* userById(const QString& userId) const;
    User* userByEmail(const QString& email);  // case-insensitive
    User* userByHandle(const QString& handle);  // case-insensitive
    std::list<User>& users() { return m_users; }
    const std::list<User>& users() const { return m_users; }
    bool checkPassword(const User& user, const QString& password) const;
    void setPassword(User& user, const QString& password);

    CommunityServer& addCommunityServer(const QString& name, const QString& handle, const QString& ownerUserId);
    CommunityServer* server(const QString& serverId);
    const CommunityServer* server(const QString& serverId) const;
    // The id of the listener that serves a server: its host's, or its own.
    QString listenerIdOf(const QString& serverId) const;
    std::list<CommunityServer>& servers() { return m_servers; }
    const std::list<CommunityServer>& servers() const { return m_servers; }
    Channel& addChannel(const QString& serverId, const QString& name, const QString& type);
    Channel* channel(const QString& channelId);

    // Tokens. Lifetimes apply to tokens issued afterwards.
    TokenPair issueTokens(const QString& userId);
    TokenCheck checkAccessToken(const QString& token) const;
    TokenCheck checkRefreshToken(const QString& token) const;
    void revokeAccessToken(const QString& token);
    void revokeRefreshToken(const QString& token);
    // The digest a token is kept under, and revocation by it (sign-in sessions keep only digests).
    static QByteArray tokenDigest(const QString& token) { return digest(token); }
    void revokeAccessDigest(const QByteArray& tokenDigest) { m_accessGrants.remove(tokenDigest); }
    void revokeRefreshDigest(const QByteArray& tokenDigest) { m_refreshGrants.remove(tokenDigest); }
    // Makes the access (or refresh) tokens of one user, or of everyone when `userId` is empty,
    // expire now. Returns how many tokens were affected.
    int expireAccessTokens(const QString& userId = {});
    int expireRefreshTokens(const QString& userId = {});
    void setTokenLifetimes(std::chrono::seconds access, std::chrono::seconds refresh);
    std::chrono::seconds accessTokenLifetime() const { return m_accessLifetime; }
    std::chrono::seconds refreshTokenLifetime() const { return m_refreshLifetime; }

    static QString newId();

    // The data of one feature area, made on first use with `T(World&)` and kept as long as the
    // world. Each area keeps its own records in its own type, in devservice/world/.
    template <class T>
    T& part()
    {
        std::shared_ptr<void>& slot = m_parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }

    // What a restart of the standalone service keeps (see WorldFile): the accounts, the servers
    // and the grants of the tokens issued (their digests), so that signed-in clients stay signed in.
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_users, m_servers, m_accessGrants, m_refreshGrants);
    }

private:
    struct Grant {
        QString userId;
        QDateTime expiresAt;
    };
    static QByteArray digest(const QString& token);
    static QString randomToken();
    static TokenCheck check(const QHash<QByteArray, Grant>& grants, const QString& token);
    static int expire(QHash<QByteArray, Grant>& grants, const QString& userId);

    // Lists, so that the references handed out stay valid while records are added.
    std::list<User> m_users;
    std::list<CommunityServer> m_servers;
    QHash<QByteArray, Grant> m_accessGrants;
    QHash<QByteArray, Grant> m_refreshGrants;
    std::chrono::seconds m_accessLifetime{15 * 60};
    std::chrono::seconds m_refreshLifetime{30 * 24 * 3600};
    std::map<std::type_index, std::shared_ptr<void>> m_parts;
};

}  // namespace ch::devservice
