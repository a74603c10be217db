// The animation config editor as a user meets it: the caption starts at the type's default,
// typing hands back a new config, clearing removes the key, a new config from outside replaces
// an untouched caption, the particle button shows the configured glyph, and types without
// options show nothing.

#include "QmlModules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

namespace {

// Searches the visual tree depth first, the root included, and returns the first item with that
// object name, or null. It does not look at visibility, so hidden items are found too, and the
// tests rely on that to check that something is hidden.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

// The editor runs inside a small QML host that does what a real owner would: it passes a config in
// and stores the one handed back. The tests act through key presses or the host's "cfg" property.
class AnimationConfigEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> view;
    // Belongs to the current view. Each show() replaces it, so items found earlier must be looked
    // up again.
    QQuickItem* root = nullptr;

    void show(const QString& type)
    {
        // Assigning a new view destroys the old one together with its root item and its engine.
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        // The host closes the loop: the editor's config is bound to cfg, and the changed handler
        // writes the new config back to cfg. "changes" counts what the editor reported, so values
        // set from outside do not raise it.
        component.setData(QStringLiteral(R"(import QtQuick
import CorvidHall.SoundboardAnimations
Item {
    width: 400; height: 300
    property var cfg: ({})
    property int changes: 0
    AnimationConfigEditor {
        objectName: "editor"
        width: 400
        animationType: "%1"
        emoji: "🦆"
        config: parent.cfg
        onChanged: function(c) { parent.cfg = c; parent.changes++ }
    }
})").arg(type).toUtf8(), QUrl());
        root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // The two parents do different jobs: this one ties the item's lifetime to the view, and
        // the next line places it in the window's scene.
        root->setParent(view.get());
        root->setParentItem(view->contentItem());
        view->resize(400, 300);
        view->show();
        // The tests send keys to this window and check what is visible, so it must really be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    QVariantMap config() const { return root->property("cfg").toMap(); }
    QString caption() const { return findItem(root, "captionField")->property("text").toString(); }
    // Ctrl+A selects the old caption, so the first key typed replaces it, and Backspace empties
    // the field when no text is given. Characters are sent as Latin-1 keys, so pass plain text.
    void typeInCaption(const QString& text)
    {
        QQuickItem* field = findItem(root, "captionField");
        field->forceActiveFocus();
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(view.get(), Qt::Key_Backspace);
        else
            for (const QChar c : text)
                QTest::keyClick(view.get(), c.toLatin1());
    }

private slots:
    // The default caption is what the field shows while the config has no text. Typing replaces it
    // and yields a config with "text" as its single key.
    void captionEdits()
    {
        show("wasted");
        QCOMPARE(caption(), QStringLiteral("WASTED"));
        QCOMPARE(findItem(root, "captionField")->property("maximumLength").toInt(), 80);
        QVERIFY(!findItem(root, "spriteRow")->isVisible());

        typeInCaption("Hi");
        QCOMPARE(config(), (QVariantMap{{"text", "Hi"}}));
        QCOMPARE(caption(), QStringLiteral("Hi"));

        // Cleared: the key goes, so the card falls back to its default text.
        typeInCaption(QString());
        QVERIFY(!config().contains("text"));
        // The field itself stays empty after clearing. Refilling it with "WASTED" would undo the
        // user's deletion under their hands.
        QCOMPARE(caption(), QString());
    }

    void newConfigReplacesAnUntouchedCaption()
    {
        show("breaking_news");
        QCOMPARE(caption(), QStringLiteral("BREAKING NEWS"));
        root->setProperty("cfg", QVariantMap{{"text", "Loaded"}});
        QTRY_COMPARE(caption(), QStringLiteral("Loaded"));
        // Showing a config that came from outside must not be reported as an edit, or the owner
        // would receive its own value back as a change.
        QCOMPARE(root->property("changes").toInt(), 0);
    }

    void particleButtonShowsTheGlyph()
    {
        show("snow");
        QVERIFY(findItem(root, "spriteRow")->isVisible());
        QVERIFY(!findItem(root, "captionField")->isVisible());
        QQuickItem* button = findItem(root, "spriteButton");
        // The button is captured by reference, so after the second show() the same lambda reads
        // the new button once the variable is reassigned.
        auto glyph = [&] { return button->property("contentItem").value<QQuickItem*>()->property("text").toString(); };
        QCOMPARE(glyph(), QStringLiteral("\u2744\uFE0F"));
        // A custom emoji code has no character of its own, so the button shows the code as its
        // text.
        root->setProperty("cfg", QVariantMap{{"sprite", "<:party:42>"}});
        QTRY_COMPARE(glyph(), QStringLiteral("<:party:42>"));
        show("emoji_rain");
        // The earlier button went away with the previous view, so it is looked up again before
        // glyph() runs.
        button = findItem(root, "spriteButton");
        QCOMPARE(glyph(), QStringLiteral("🦆"));  // the sound's emoji when nothing else is set
    }

    // A known particle-free type, a screen effect and a name the editor does not know are all
    // treated alike: an unknown type hides the editor instead of failing.
    void typesWithoutOptionsShowNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("confetti") << "confetti";
        QTest::newRow("screen effect") << "matrix";
        QTest::newRow("unknown") << "laser_show";
    }
    void typesWithoutOptionsShowNothing()
    {
        QFETCH(QString, type);
        show(type);
        QVERIFY(!findItem(root, "editor")->isVisible());
    }
};

QTEST_MAIN(AnimationConfigEditorTest)
#include "AnimationConfigEditorTest.moc"
