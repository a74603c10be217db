// The user target in a window: the hover card is made only when first shown; a tap opens it at
// once with the person's name and the actions a stranger is offered, hovering opens it after
// 600 ms, leaving closes it 200 ms later, and a target at the bottom edge shows its card above
// itself.
#include "QmlModules.h"

#include "app/FeatureWiring.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayProviders.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

using namespace ch;

// Loads small QML scenes into a real window and drives them with simulated mouse input to check
// when a user's hover card is created, opened, closed and placed, how its shadow looks and which
// fallback names appear. Each case gets its own view from show, then finds objects by name and
// reads their properties. The cases share one ProviderContainer, installed before the first and
// removed after the last, in which the gateway and API clients are null pointers.
class UserTargetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;

    // Compiles the snippet behind a shared set of imports and returns the exposed 800 by 600 view.
    // A QML error or a window that never appears ends the whole run through qFatal, so callers
    // need no null check.
    std::unique_ptr<QQuickView> show(const QByteArray& qml)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport CorvidHall.Ui\nimport CorvidHall.Users\n" + qml,
                          QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // Both parents are needed: the QObject parent ties the root's lifetime to the view and
        // lets findChild reach it, while the parent item places it in the rendered scene.
        root->setParent(view.get());
        root->setParentItem(view->contentItem());
        root->setSize(QSizeF(800, 600));
        view->resize(800, 600);
        view->show();
        // Mouse events and window grabs depend on an exposed window, so the wait comes before any
        // case acts on the view.
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("no window");
        drainMicrotasks();
        return view;
    }

    // Null means either that no target was found or that its popup has not been created yet.
    // opened relies on this and reports false in both situations, so it can be polled before the
    // first show.
    static QObject* card(QQuickView& view)
    {
        QObject* target = view.findChild<QObject*>(QStringLiteral("userTarget"));
        return target ? target->property("hoverCardPopup").value<QObject*>() : nullptr;
    }
    static bool opened(QQuickView& view) { return card(view) && card(view)->property("opened").toBool(); }

private slots:
    void initTestCase()
    {
        // Qt Quick Controls fixes its style when the first control is loaded, so it has to be
        // chosen before any scene is built.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(currentUserIdProvider, std::optional<QString>("me")),
            overrideWithValue(qorGatewayClientProvider, std::shared_ptr<QorGatewayClient>()),
            overrideWithValue(activeCsGatewayClientProvider, std::shared_ptr<CsGatewayClient>()),
            overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        }));
        ProviderContainer::setApp(container.get());
    }
    void cleanupTestCase()
    {
        // The application pointer is cleared before the container is destroyed, so it never refers
        // to a dead object.
        ProviderContainer::setApp(nullptr);
        container.reset();
    }

    void aTapOpensTheCardWithTheStrangersActions()
    {
        // The target covers y 20 to 60; with a gap of 6 the card is expected at 66.
        auto view = show(R"(
Item {
    UserTarget {
        x: 20; y: 20; width: 40; height: 40
        identity: People.fromId("u-rook", "Rook")
        Rectangle { width: 40; height: 40; color: "teal" }
    }
})");
        // Nothing of the card exists before it is first needed: lists of targets stay cheap.
        QVERIFY(!card(*view));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(opened(*view));
        auto* name = view->findChild<QObject*>("profileName");
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Rook"));
        QStringList actions;
        // The visual tree is walked depth first, so the names are collected in child order. A
        // std::function is used because the lambda has to call itself.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // The prefix "profileAction_" is 14 characters long, so mid(14) leaves just the action
            // id.
            if (item->objectName().startsWith("profileAction_"))
                actions.append(item->objectName().mid(14));
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(card(*view)->property("contentItem").value<QQuickItem*>());
        // Reporting is offered once the report sheet is installed, as the people module does.
        QCOMPARE(actions, QStringList({"message", "add_friend", "block", "copy_user_id", "report"}));
        // Placed below the target, 6 px under it.
        QCOMPARE(card(*view)->property("y").toReal(), 66.0);
    }

    void hoverOpensAfterTheDelayAndLeavingClosesIt()
    {
        auto view = show(R"(
Item {
    UserTarget {
        x: 20; y: 20; width: 40; height: 40
        identity: People.fromId("u-rook", "Rook")
        Rectangle { width: 40; height: 40; color: "teal" }
    }
})");
        // The pointer first rests outside the target, so the next move is a real entry that starts
        // the hover delay.
        QTest::mouseMove(view.get(), QPoint(300, 300));
        QTest::mouseMove(view.get(), QPoint(40, 40));
        // 300 ms is half the opening delay, leaving room for a slow machine before the card could
        // be due.
        QTest::qWait(300);
        QVERIFY(!opened(*view));
        QTRY_VERIFY_WITH_TIMEOUT(opened(*view), 2000);
        // This point is outside the target and, at y 20, above a card that starts at y 66, so the
        // pointer rests on neither.
        QTest::mouseMove(view.get(), QPoint(700, 20));
        QTRY_VERIFY_WITH_TIMEOUT(!opened(*view), 2000);
    }

    void aReferenceByIdShowsTheFallbackName()
    {
        auto view = show(R"(
Column {
    UserRef { objectName: "short"; userId: "abc" }
    UserRef { objectName: "long"; userId: "0123456789abcdef0123456789abcdef0123"; avatarSize: 0 }
    UserRef { objectName: "named"; userId: "u1"; name: "Rook" }
})");
        // A missing reference yields an empty string, so a wrong object name fails the comparison
        // instead of dereferencing null.
        const auto nameOf = [&](const char* ref) {
            QObject* r = view->findChild<QObject*>(ref);
            return r ? r->property("shownName").toString() : QString();
        };
        QCOMPARE(nameOf("short"), QStringLiteral("User abc"));
        QCOMPARE(nameOf("long"), QStringLiteral("User 012345"));
        QCOMPARE(nameOf("named"), QStringLiteral("Rook"));
    }

    void aTargetAtTheBottomShowsItsCardAbove()
    {
        // The target ends at y 580 in a window 600 high, leaving only 20 px beneath it, too little
        // for the card.
        auto view = show(R"(
Item {
    UserTarget {
        x: 20; y: 540; width: 40; height: 40
        identity: People.fromId("u-rook", "Rook")
        Rectangle { width: 40; height: 40; color: "teal" }
    }
})");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, 560));
        QTRY_VERIFY(opened(*view));
        // The card's lower edge must stay 6 px above the target's top at 540, so y + h may reach
        // 534, plus half a pixel for fractional layout.
        const qreal y = card(*view)->property("y").toReal();
        const qreal h = card(*view)->property("height").toReal();
        QVERIFY2(y + h <= 540 - 6 + 0.5, qPrintable(QString("y %1 h %2").arg(y).arg(h)));
    }

    // The card stands raised on the page: the page is darker just below and beside it than
    // further away, and the shadow needs no effects module.
    void theCardCastsAShadow()
    {
        auto view = show(R"(
Rectangle {
    color: "grey"
    UserTarget {
        x: 20; y: 20; width: 40; height: 40
        identity: People.fromId("u-rook", "Rook")
        Rectangle { width: 40; height: 40; color: "teal" }
    }
})");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(opened(*view));
        QObject* popup = card(*view);
        // Opacity and scale must both reach 1 before the grab; during the opening transition the
        // card's edges and shadow would not yet match its final geometry.
        QTRY_COMPARE(popup->property("opacity").toReal(), 1.0);
        QTRY_COMPARE(popup->property("scale").toReal(), 1.0);
        const QRect box(popup->property("x").toInt(), popup->property("y").toInt(), popup->property("width").toInt(),
                        popup->property("height").toInt());
        // The 40 px margins keep the sample points below, up to 36 px under the card and 3 px
        // beside it, inside the window.
        QVERIFY(box.width() > 0 && box.height() > 0 && box.bottom() + 40 < 600 && box.right() + 40 < 800);
        const QImage shot = view->grabWindow();
        const auto grey = [&](int x, int y) { return qGray(shot.pixel(x, y)); };
        // The reference is sampled 36 px below the card and must equal the plain page grey of 128,
        // proving the shadow has faded out there. Nearer samples can then be compared with it.
        const int page = grey(box.center().x(), box.bottom() + 36);
        QCOMPARE(page, qGray(qRgb(0x80, 0x80, 0x80)));
        // The thresholds are brightness steps: 4 px below the card must be darker than 108, and 3
        // px beside it darker than 118.
        QVERIFY2(grey(box.center().x(), box.bottom() + 4) < page - 20, "no shadow below the card");
        QVERIFY2(grey(box.right() + 3, box.center().y()) < page - 10, "no shadow beside the card");
        // On Linux this file lists what is mapped into the process, so a loaded Qt5Compat library
        // would show up by name.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("Qt5Compat"));
    }
};

// Unlike the guiless main, this one creates a GUI application, which the windows and input events
// here require.
QTEST_MAIN(UserTargetTest)
#include "UserTargetTest.moc"
