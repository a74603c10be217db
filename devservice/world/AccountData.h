#pragma once

#include <functional>

#include "devservice/World.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace ch::devservice {

// The parts of an account that only the account endpoints change.
struct AccountProfile {
    QString dmPrivacy = QStringLiteral("everyone");
    QString groupAddPrivacy = QStringLiteral("everyone");
    bool emojiRarityOptOut = false;
    QJsonArray serverLayout;
    // A ban refuses every sign-in with 403 "account_banned".
    bool banned = false;
    QString banDetail;
    QString bannedUntil;  // empty: no end
    bool banUntilInData = false;  // sent under "data" instead of "extensions"
};

// One sign-in of an account: the tokens issued to it over its refreshes, kept as digests.
struct SignInSession {
    QString sessionId;
    QString userId;
    QString deviceName;
    QString os;
    QString browser;
    QString ipAddress;
    QString country;  // empty: unknown
    QString city;     // empty: unknown
    QDateTime createdAt;
    QDateTime lastUsedAt;
    QSet<QByteArray> accessDigests;
    QByteArray refreshDigest;
};

struct DataRequestRecord {
    QString requestId;
    QString userId;
    QString kind;  // "export" or "erasure"
    QString status = QStringLiteral("pending");
    QDateTime requestedAt;
    QString reviewNote;
    QDateTime resultExpiresAt;  // null: none
    QString reviewedBy;         // the operator who approved or rejected it
    QDateTime reviewedAt;       // null: not reviewed
    QStringList pendingClusters;  // the clusters whose share is still open
    bool isTerminal() const
    {
        return status == QLatin1String("completed") || status == QLatin1String("failed")
            || status == QLatin1String("rejected");
    }
};

// A mail the service would have sent.
struct SentMail {
    QString kind;  // "verification" or "password_reset"
    QString email;
    QString token;  // the link's token
};

// Accounts beyond what World keeps: registration and verification, sign-in limits and bans,
// profiles, sign-in sessions and data requests.
class AccountData {
public:
    explicit AccountData(World& world);

    AccountProfile& profile(const QString& userId) { return m_profiles[userId]; }
    // The account as GET /api/v1/me answers it.
    QJsonObject userJson(const User& user);

    // Verification links. A new account gets one at registration; tests read it here.
    QString issueVerificationToken(const QString& userId);
    // The token of the latest verification mail to `email`, empty when none was sent.
    QString verificationTokenFor(const QString& email) const;
    // Marks the account verified and uses the token up; false for an unknown or used token.
    bool verify(const QString& token);
    void recordMail(SentMail mail);
    const QList<SentMail>& outbox() const { return m_outbox; }
    // Called with every mail as it is recorded (the standalone service prints the links).
    std::function<void(const SentMail&)> onMail;

    // Failed sign-ins per login name: after `loginAttemptLimit` failures within the lockout,
    // further attempts get 429 until it has passed.
    int loginAttemptLimit = 5;
    int loginLockoutSeconds = 60;
    // Seconds left of a lockout (0: none).
    int lockoutRemaining(const QString& login) const;
    void recordLoginFailure(const QString& login);
    void clearLoginFailures(const QString& login) { m_failures.remove(login.toLower()); }

    // The public configuration; a captcha site key makes registration need a captcha token.
    QString captchaSiteKey;

    // Sessions.
    SignInSession& startSession(const QString& userId, const TokenPair& tokens, const QString& userAgent,
                                const QString& ipAddress);
    SignInSession* sessionOfAccessToken(const QString& accessToken);
    SignInSession* sessionOfRefreshToken(const QString& refreshToken);
    void addTokens(SignInSession& session, const TokenPair& tokens);
    // Ends a session: every token issued to it stops working.
    void endSession(const QString& sessionId);
    QList<SignInSession*> sessionsOf(const QString& userId);

    // Data requests.
    DataRequestRecord& addDataRequest(const QString& userId, const QString& kind);
    DataRequestRecord* dataRequest(const QString& requestId);
    std::list<DataRequestRecord>& dataRequests() { return m_dataRequests; }
    QList<DataRequestRecord*> dataRequestsOf(const QString& userId);
    static QJsonObject dataRequestJson(const DataRequestRecord& request);
    // A sign-in session as its owner and the operators see it.
    static QJsonObject sessionJson(const SignInSession& session, bool current);

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_profiles, m_verificationTokens, m_outbox, m_sessions, m_dataRequests);
    }

private:
    struct Failures {
        int count = 0;
        QDateTime lockedUntil;
        QDateTime windowStart;
    };
    World& m_world;
    QHash<QString, AccountProfile> m_profiles;
    QHash<QString, QString> m_verificationTokens;  // token -> user id
    QList<SentMail> m_outbox;
    QHash<QString, Failures> m_failures;
    std::list<SignInSession> m_sessions;
    std::list<DataRequestRecord> m_dataRequests;
};

}  // namespace ch::devservice
