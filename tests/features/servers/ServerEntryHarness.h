#pragma once

// The dialogs and the landing page of joining and creating servers as the client shows them: the
// local service in process, the real sign-in notifier, router and shell, and a root view host,
// all in an offscreen window (the authentication screens' harness). Tests sign in as one of the
// demo people, open the dialogs through their one-call openers, type and click.

#include "features/auth/AuthScreenHarness.h"

#include "core/servers/ServerState.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/SocialData.h"
#include "devservice/world/TemplateData.h"

#include <QJsonDocument>

namespace ch::test {

class ServerEntryHarness : public AuthScreenHarness {
public:
    explicit ServerEntryHarness(const QString& firstLocation = QStringLiteral("/login"))
        : AuthScreenHarness(firstLocation)
    {
        // The demo account's friends: Jackdaw (not in the rookery) and Chough (in both servers).
        auto& social = world().part<devservice::SocialData>();
        for (const char* handle : {"jackdaw", "chough"})
            social.setRelationship(userId(QStringLiteral("demo")), userId(QString::fromLatin1(handle)),
                                   devservice::Relationship::Kind::Friends, userId(QStringLiteral("demo")));
    }

    // Signs in with the demo world's password of that person ("<handle>-password").
    void signInAs(const QString& handle)
    {
        const QString email = handle + QStringLiteral("@corvidhall.test");
        [[maybe_unused]] auto task = notifier().login(email, handle + QStringLiteral("-password"));
        QTRY_VERIFY(isAuthenticated(state()));
        QTRY_VERIFY(!container->read(serverProvider).servers.isEmpty());
        settle();
    }

    // Opens the server in the shell, as a click on the rail does, and waits for its selection.
    void openServer(const QString& serverId)
    {
        go(QStringLiteral("/servers/") + serverId);
        QTRY_COMPARE(container->read(serverProvider).selectedServerId.value_or(QString()), serverId);
    }

    devservice::World& world() { return service.world(); }
    devservice::ServerData& serverData() { return world().part<devservice::ServerData>(); }
    devservice::TemplateData& templates() { return world().part<devservice::TemplateData>(); }
    devservice::CommunityServer& serverByHandle(const QString& handle)
    {
        for (devservice::CommunityServer& s : world().servers())
            if (s.handle == handle)
                return s;
        qFatal("no server %s", qPrintable(handle));
    }
    QString userId(const QString& handle) { return world().userByHandle(handle)->userId; }

    // The item of that object name anywhere in the window, dialogs on the overlay included.
    QQuickItem* find(const QString& name) { return findItem(view->contentItem(), name); }

    bool visible(const QString& name)
    {
        QQuickItem* i = find(name);
        return i && i->isVisible();
    }
    QString textOf(const QString& name)
    {
        QQuickItem* i = find(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    bool isEnabled(const QString& name)
    {
        QQuickItem* i = find(name);
        return i && i->isEnabled();
    }
    void typeInto(const QString& field, const QString& text)
    {
        QQuickItem* i = find(field);
        QVERIFY2(i, qPrintable(field));
        i->forceActiveFocus();
        QTRY_VERIFY(i->hasActiveFocus());
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void enterIn(const QString& field)
    {
        QQuickItem* i = find(field);
        QVERIFY2(i, qPrintable(field));
        i->forceActiveFocus();
        QTest::keyClick(view.get(), Qt::Key_Return);
    }
    void press(const QString& name)
    {
        QQuickItem* i = nullptr;
        QTRY_VERIFY2((i = find(name)) && i->isVisible(), qPrintable(name));
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Waits until the dialog of that name is open (true) or gone (false).
    void waitForDialog(const QString& name, bool open)
    {
        QTRY_COMPARE(visible(name), open);
    }

    // With CH_SHOTS_DIR set, the window's picture as <name>.png there (for looking at the views).
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("CH_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(300);
        view->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QJsonObject bodyOf(const devservice::JournalEntry& entry) { return QJsonDocument::fromJson(entry.body).object(); }
    int serverCount() { return int(world().servers().size()); }
};

} // namespace ch::test
