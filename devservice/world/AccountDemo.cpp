/*
 * Gives one account a fixed set of sign-in sessions and data requests. Each record is created
 * through AccountData, which returns a reference, and the demo values are then written over its
 * fields in place. One clock reading anchors all the relative times, so the ages in the two tables
 * fit together.
 */
#include "devservice/world/AccountDemo.h"

#include "devservice/World.h"
#include "devservice/world/AccountData.h"

namespace ch::devservice {

void seedAccountDemo(World& world, const User& demo)
{
    AccountData& accounts = world.part<AccountData>();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    struct Device {
        const char* name;
        const char* os;
        const char* browser;
        const char* ip;
        const char* city;
        const char* country;
        int signedInDaysAgo;
        // In minutes, so 60 * 26 is 26 hours. Each row keeps this shorter than its
        // signedInDaysAgo, or a session would have been used before it began.
        int lastUsedMinutesAgo;
    };
    const Device devices[] = {
        {"Workstation", "Windows 11", "CorvidHall Desktop", "203.0.113.24", "Berlin", "Germany", 21, 95},
        {"MacBook Air", "macOS 14", "Safari 17", "198.51.100.7", "Hamburg", "Germany", 9, 60 * 26},
        {"Pixel 8", "Android 14", "CorvidHall Mobile", "192.0.2.55", "", "", 40, 60 * 24 * 6},
        {"ThinkPad", "Ubuntu Linux 24.04", "Firefox 125", "", "Vienna", "Austria", 70, 60 * 24 * 12},
    };
    for (const Device& d : devices) {
        // Tokens nobody holds: the session can be listed and revoked, never used.
        TokenPair tokens;
        tokens.accessToken = World::newId() + World::newId();
        tokens.refreshToken = World::newId() + World::newId();
        SignInSession& s = accounts.startSession(demo.userId, tokens, QString(), QString::fromLatin1(d.ip));
        s.deviceName = QString::fromLatin1(d.name);
        s.os = QString::fromLatin1(d.os);
        s.browser = QString::fromLatin1(d.browser);
        s.city = QString::fromLatin1(d.city);
        s.country = QString::fromLatin1(d.country);
        s.createdAt = now.addDays(-d.signedInDaysAgo);
        // The 60LL makes the product 64 bits wide before it is negated; 95 minutes become -5700
        // seconds.
        s.lastUsedAt = now.addSecs(-60LL * d.lastUsedMinutesAgo);
    }

    struct Request {
        const char* kind;
        const char* status;
        int daysAgo;
        const char* note;
        int expiresInDays;  // 0: no expiry
    };
    const Request requests[] = {
        {"export", "completed", 3, "", 7},
        {"export", "completed", 40, "", -10},
        {"export", "failed", 60, "The archive could not be written; please ask again.", 0},
        {"erasure", "rejected", 90, "Your account holds a server you own; transfer it first.", 0},
        {"export", "approved", 1, "", 0},
        {"export", "running", 0, "", 0},
    };
    for (const Request& r : requests) {
        DataRequestRecord& record = accounts.addDataRequest(demo.userId, QString::fromLatin1(r.kind));
        record.status = QString::fromLatin1(r.status);
        // The extra hour keeps the row with 0 days in the past: the running export was requested
        // one hour ago.
        record.requestedAt = now.addDays(-r.daysAgo).addSecs(-3600);
        record.reviewNote = QString::fromLatin1(r.note);
        // For 0 the date stays null, which means no expiry. A negative number gives a completed
        // export whose result has already lapsed, here ten days ago.
        if (r.expiresInDays != 0)
            record.resultExpiresAt = now.addDays(r.expiresInDays);
    }
}

}  // namespace ch::devservice
