/*
 * Checks the dark theme from both sides: values read through QML against fixed numbers, and
 * controls built in a real window against the constants in AppTheme. A single QML engine, made
 * once before the tests, is shared by them all, while tests that need a window build a fresh one
 * from the same QML text. C++ reads results back through object names and properties, and drives
 * the controls with simulated mouse and key events. One test reads the client's source tree
 * instead, and compares the icons named there with the glyphs in the icon font.
 */
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QResource>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include <memory>

#include "QmlModules.h"
#include "core/theme/AppTheme.h"
#include "core/theme/IconFont.h"

using ch::AppTheme;

namespace {

// One small object serves all the rows: value() walks a dotted path from Theme, so
// "displayLarge.size" becomes Theme["displayLarge"]["size"].
const char* const kReaderQml = R"QML(
import QtQuick
import CorvidHall.Theme
QtObject {
    function value(path) {
        let v = Theme
        for (const part of path.split("."))
            v = v[part]
        return v
    }
}
)QML";

// The root copies the attached Material values into plain properties, since C++ reads them with
// property(). Both the dropdown handler and the switch only append to "chosen" and never change
// their own value, which lets the tests tell asking for a change from making it. "plain" has no
// handler on purpose.
const char* const kWindowQml = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

ApplicationWindow {
    id: window
    width: 400
    height: 300
    visible: true

    property int materialTheme: Material.theme
    property color materialAccent: Material.accent
    property color materialPrimary: Material.primary
    property color materialBackground: Material.background
    property color materialForeground: Material.foreground

    property var chosen: []
    property bool withHandler: true

    AppDropdown {
        id: dropdown
        objectName: "dropdown"
        width: 200
        value: "low"
        hint: "Pick one"
        items: [{ value: "low", text: "Low" }, { value: "high", text: "High" }]
        handler: window.withHandler ? function(v) { window.chosen.push(v) } : null
    }
    AppDropdown {
        objectName: "plain"
        y: 60
        value: 2
        items: [1, 2, 3]
    }
    AppButton { objectName: "button"; y: 120; text: "Save" }
    AppTextField { objectName: "field"; y: 180; placeholderText: "Name" }
    AppCard { objectName: "card"; y: 240; width: 50; height: 20 }
    property bool stored: false
    AppSwitch {
        objectName: "switch"
        x: 220
        value: window.stored
        onChangeRequested: function(v) { window.chosen.push(v) }
    }
    AppIconButton { id: tipButton; objectName: "tipButton"; x: 300; y: 200; codePoint: Icons.users; toolTip: "Members" }
    AppToolTip { objectName: "ownTip"; text: "Own"; parent: tipButton }
    // The one tool tip behind every attached ToolTip property.
    function sharedToolTip() { return tipButton.ToolTip.toolTip }
}
)QML";

} // namespace

// The slots share the engine but no window, so a test may change window properties without
// resetting them.
class ThemeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after the engine so that it is destroyed before it: members go in reverse order,
    // and the reader must not outlive the engine that made it.
    std::unique_ptr<QObject> m_reader;

    // The window of building blocks, shown; null (with the error printed) when it does not build.
    std::unique_ptr<QObject> showWindow()
    {
        // The component may go at the end of this function; the created window stays with the
        // caller, who must keep the pointer for as long as it uses any item inside.
        QQmlComponent component(m_engine.get());
        // The text comes from memory, and the address only names it. Because it starts with qrc:/,
        // a binding warning from this window also matches the pattern set in init() and fails the
        // test.
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/tests/ThemeWindow.qml")));
        std::unique_ptr<QObject> object(component.create());
        // The null is returned rather than checked here, because QVERIFY can only leave the
        // function it stands in. Callers test the pointer themselves.
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        return object;
    }
    // Scene coordinates are what the QTest mouse functions expect for a window, so an item's own x
    // and y would be wrong as soon as it is nested.
    static QPoint centreOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    QVariant themeValue(const QString& path)
    {
        // An untyped QML function takes and returns QVariant, so both the argument and the result
        // must be declared as QVariant for the call to find it.
        QVariant result;
        QMetaObject::invokeMethod(m_reader.get(), "value", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, path));
        return result;
    }

private slots:
    // A failed check here stops the whole run, so the other tests can rely on both the engine and
    // the reader.
    void initTestCase()
    {
        AppTheme::applyDark();
        // The style has to be chosen before the first QML that imports Qt Quick Controls is
        // loaded; later calls have no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        m_engine = std::make_unique<QQmlEngine>();
        // Lets "import CorvidHall.Theme" be found in the resources, under qrc:/CorvidHall/Theme.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(m_engine.get());
        component.setData(kReaderQml, QUrl(QStringLiteral("qrc:/tests/ThemeReader.qml")));
        m_reader.reset(component.create());
        QVERIFY2(m_reader, qPrintable(component.errorString()));
    }

    // QML reads the same values as C++ (one row per kind of value that crosses over).
    void init()
    {
        // Binding errors in the theme's components show up as warnings from their files.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    }

    // The expected values are written out here instead of taken from AppTheme, so a changed
    // constant shows up as a failed row. A deliberate change of the theme has to be made here too.
    void qmlSeesTheThemeConstants_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("expected");

        // fromRgba keeps the alpha byte; building a QColor straight from the number would make it
        // opaque, and the see-through rows below would no longer match.
        auto color = [](QRgb rgba) { return QVariant(QColor::fromRgba(rgba)); };
        QTest::newRow("app bar") << "appBar" << color(0xFF0F1117);
        QTest::newRow("surface") << "surface" << color(0xFF171A21);
        QTest::newRow("page background") << "background" << color(0xFF1E222A);
        QTest::newRow("dialogs and menus") << "surfaceRaised" << color(0xFF262B36);
        QTest::newRow("input fill") << "inputFill" << color(0xFF14171E);
        QTest::newRow("primary") << "primary" << color(0xFF7C4DFF);
        QTest::newRow("secondary") << "secondary" << color(0xFF6B3FE6);
        QTest::newRow("error") << "error" << color(0xFFED4245);
        QTest::newRow("text") << "text" << color(0xFFDCDDDE);
        QTest::newRow("small text") << "textSmall" << color(0xFFB9BBBE);
        QTest::newRow("muted") << "muted" << color(0xFF72767D);
        QTest::newRow("success") << "success" << color(0xFF00E676);
        // The leading byte is the alpha: 18 % of 255 is 45.9, rounded to 46, which is 0x2E.
        QTest::newRow("selection, accent 18 %") << "selection" << color(0x2E7C4DFF);
        QTest::newRow("scheme background") << "schemeBackground" << color(0xFF121212);
        // 54 % of 255 is 137.7, rounded to 138 or 0x8A; the next row's 70 % gives 178.5, rounded
        // to 179 or 0xB3.
        QTest::newRow("dialog barrier, black 54 %") << "barrierColor" << color(0x8A000000);
        QTest::newRow("settings barrier, black 70 %") << "settingsBarrierColor" << color(0xB3000000);
        QTest::newRow("brSm") << "brSm" << QVariant(8.0);
        QTest::newRow("brMd") << "brMd" << QVariant(12.0);
        QTest::newRow("brPill") << "brPill" << QVariant(999.0);
        QTest::newRow("display large size") << "displayLarge.size" << QVariant(32.0);
        QTest::newRow("display large weight") << "displayLarge.weight" << QVariant(700);
        QTest::newRow("display large spacing") << "displayLarge.letterSpacing" << QVariant(-0.5);
        QTest::newRow("headline medium") << "headlineMedium.size" << QVariant(20.0);
        QTest::newRow("title medium weight") << "titleMedium.weight" << QVariant(600);
        QTest::newRow("body large line height") << "bodyLarge.lineHeight" << QVariant(1.375);
        QTest::newRow("body medium size") << "bodyMedium.size" << QVariant(14.0);
        QTest::newRow("body small colour") << "bodySmall.color" << color(0xFFB9BBBE);
        QTest::newRow("label medium spacing") << "labelMedium.letterSpacing" << QVariant(0.5);
        QTest::newRow("label medium colour") << "labelMedium.color" << color(0xFF72767D);
        QTest::newRow("dialog") << "dialogBackground" << color(0xFF262B36);
        QTest::newRow("dialog corners") << "dialogRadius" << QVariant(12.0);
        QTest::newRow("card elevation") << "cardElevation" << QVariant(0.0);
        QTest::newRow("sheet top corners") << "bottomSheetTopRadius" << QVariant(12.0);
        QTest::newRow("menu") << "popupMenuColor" << color(0xFF262B36);
        QTest::newRow("input hint") << "inputHintColor" << color(0xFF72767D);
        QTest::newRow("input dense") << "inputDense" << QVariant(false);
        QTest::newRow("button corners") << "buttonRadius" << QVariant(8.0);
        QTest::newRow("button padding") << "buttonPaddingVertical" << QVariant(12.0);
        QTest::newRow("divider") << "dividerThickness" << QVariant(1.0);
    }

    void qmlSeesTheThemeConstants()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        const QVariant actual = themeValue(path);
        // The expected type chooses the comparison. Everything but a colour is compared as a
        // double, since a number may come back from QML as int or double: a weight of 700 matches
        // either way, and a bool counts as 0 or 1.
        if (expected.metaType() == QMetaType::fromType<QColor>())
            QCOMPARE(actual.value<QColor>(), expected.value<QColor>());
        else
            QCOMPARE(actual.toDouble(), expected.toDouble());
    }

    // The result depends on the fonts of the machine, so both outcomes are accepted, each with its
    // own check: Inter itself, or some other family that is not empty.
    void typeFaceFallsBackWhenInterIsMissing()
    {
        const QString family = themeValue(QStringLiteral("fontFamily")).toString();
        if (QFontDatabase::hasFamily(QStringLiteral("Inter")))
            QCOMPARE(family, QStringLiteral("Inter"));
        else
            QVERIFY2(!family.isEmpty() && family != QLatin1String("Inter"), qPrintable(family));
        // The flag must agree with the font database as well, whichever branch was taken above.
        QCOMPARE(themeValue(QStringLiteral("preferredFontInstalled")).toBool(),
                 QFontDatabase::hasFamily(QStringLiteral("Inter")));

        // The ready-made font must carry the same numbers as the separate size, weight and spacing
        // values.
        const QFont display = themeValue(QStringLiteral("displayLarge.font")).value<QFont>();
        QCOMPARE(display.family(), family);
        QCOMPARE(display.pixelSize(), 32);
        QCOMPARE(display.weight(), QFont::Bold);
        QCOMPARE(display.letterSpacing(), -0.5);
        // Without the absolute type, Qt would read -0.5 as a percentage of the normal spacing
        // instead of as pixels.
        QCOMPARE(display.letterSpacingType(), QFont::AbsoluteSpacing);
        QCOMPARE(themeValue(QStringLiteral("labelMedium.font")).value<QFont>().weight(), QFont::DemiBold);
    }

    void iconFontIsReadWhereTheExecutableHoldsIt()
    {
        // Stored uncompressed, the font is used in place instead of copied into memory per face.
        QCOMPARE(QResource(QStringLiteral(":/CorvidHall/Theme/fonts/lucide.ttf")).compressionAlgorithm(),
                 QResource::NoCompression);
        // The family name is taken from the client's own function, so the test looks up the font
        // the same way its users do.
        const QString family = ch::iconFontFamily();
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
        QFont font(family);
        font.setPixelSize(24);
        const QFontMetrics metrics(font);
        const char32_t house = 57589; // Icons.house
        QVERIFY(metrics.inFontUcs4(house));
        // A glyph can be present and still be blank; at 24 pixels, a width above 10 shows that
        // something is really drawn.
        QVERIFY(metrics.boundingRect(QString::fromUcs4(&house, 1)).width() > 10);
    }

    // The client carries only the glyphs its icon tables name: an icon a view names that no table
    // has, or a code point written anywhere whose glyph was left out of the font, shows as nothing.
    void everyIconTheClientNamesHasItsGlyph()
    {
        // The first group is the table and the second the icon's name. The word boundary keeps
        // PeopleIcons.x from being counted as Icons.x too.
        const QRegularExpression tableUse(QStringLiteral("\\b(Icons|PeopleIcons)\\.([A-Za-z_][A-Za-z0-9_]*)"));
        // A coarse filter for decimal numbers from 57000 to 59999; the exact range is checked
        // where the matches are used.
        const QRegularExpression number(QStringLiteral("\\b5[7-9][0-9]{3}\\b"));
        // A set, since the same icon is named in many places and needs to be looked up only once.
        QSet<QPair<QString, QString>> uses;
        QMap<char32_t, QString> codePoints; // each with where it was found
        // CH_SOURCE_DIR is fixed when the test is built, so the source tree must still be there
        // when it runs.
        QDirIterator files(QStringLiteral(CH_SOURCE_DIR), {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.js")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Uses by name are collected from QML alone, but bare numbers from all four kinds of
            // file, so the tables' own entries are checked even when no view names them.
            if (file.fileName().endsWith(QLatin1String(".qml"))) {
                for (const QRegularExpressionMatch& m : tableUse.globalMatch(text))
                    uses.insert({m.captured(1), m.captured(2)});
            }
            for (const QRegularExpressionMatch& m : number.globalMatch(text)) {
                // 0xE000 to 0xE9FF is 57344 to 59903. So 57100 passes the pattern but is dropped
                // here, as is 59950. A number found again replaces the earlier file name, so the
                // last one is reported.
                if (const int code = m.captured().toInt(); code >= 0xE000 && code <= 0xE9FF)
                    codePoints.insert(char32_t(code), file.fileName());
            }
        }
        // With a wrong directory the sets would be empty, and the loops below would pass without
        // checking anything.
        QVERIFY2(uses.size() > 50 && codePoints.size() > 50, "the client's sources were not found");

        QQmlComponent component(m_engine.get());
        // Looks the name up in the real tables at run time, so the test needs no copy of them.
        component.setData("import QtQml\nimport CorvidHall.Theme\nimport CorvidHall.Users\n"
                          "QtObject { function icon(table, name) { return (table === \"Icons\" ? Icons : PeopleIcons)[name] } }",
                          QUrl(QStringLiteral("qrc:/tests/IconReader.qml")));
        const std::unique_ptr<QObject> reader(component.create());
        QVERIFY2(reader, qPrintable(component.errorString()));
        for (const auto& [table, name] : std::as_const(uses)) {
            QVariant code;
            QMetaObject::invokeMethod(reader.get(), "icon", Q_RETURN_ARG(QVariant, code), Q_ARG(QVariant, table), Q_ARG(QVariant, name));
            // A name the table lacks gives undefined, which turns into 0 here and fails with the
            // name in the message.
            QVERIFY2(code.toInt() > 0, qPrintable(table + u'.' + name + QStringLiteral(" is not in its table")));
            // Joins the numbers found in the text, replacing a file name already noted for the
            // same code, so that a missing glyph is reported by its icon name.
            codePoints.insert(char32_t(code.toInt()), table + u'.' + name);
        }

        QFont font(ch::iconFontFamily());
        font.setPixelSize(24);
        const QFontMetrics metrics(font);
        // Two separate failures: the font may lack the code point, or may have it with an empty
        // outline, which would show as nothing.
        for (auto it = codePoints.cbegin(); it != codePoints.cend(); ++it) {
            const char32_t codePoint = it.key();
            const QString what = QString::number(codePoint) + QStringLiteral(" (") + it.value() + u')';
            QVERIFY2(metrics.inFontUcs4(codePoint), qPrintable(what + QStringLiteral(" is not in the icon font")));
            QVERIFY2(!metrics.boundingRect(QString::fromUcs4(&codePoint, 1)).isEmpty(), qPrintable(what + QStringLiteral(" draws nothing")));
        }
    }

    // Reads the mirrored properties on the root, which hold what the Material style resolved for
    // this window. Nothing here waits for the window to be exposed, as only values are read.
    void windowsAreMaterialDarkWithThePalette()
    {
        QQmlComponent component(m_engine.get());
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/tests/ThemeWindow.qml")));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        QCOMPARE(window->property("materialTheme").toInt(), 1); // Material.Dark
        QCOMPARE(window->property("materialAccent").value<QColor>(), QColor::fromRgba(AppTheme::primary));
        QCOMPARE(window->property("materialPrimary").value<QColor>(), QColor::fromRgba(AppTheme::primary));
        QCOMPARE(window->property("materialBackground").value<QColor>(), QColor::fromRgba(AppTheme::background));
        QCOMPARE(window->property("materialForeground").value<QColor>(), QColor::fromRgba(AppTheme::text));
    }

    // Every tool tip, the shared one that hovering a button shows and one made in place, wears the
    // client's bubble rather than the style's grey one.
    void toolTipsWearTheClientsLook()
    {
        std::unique_ptr<QObject> window = showWindow();
        // Gives null both when the window was not built and when the root is no window; the check
        // below covers the two before anything is dereferenced.
        auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
        QVERIFY(quickWindow && QTest::qWaitForWindowExposed(quickWindow));
        auto* button = window->findChild<QQuickItem*>(QStringLiteral("tipButton"));
        QVERIFY(button);
        // Only the hover makes the shared tip show, so the window must be exposed before this.
        QTest::mouseMove(quickWindow, centreOf(button));
        // Asked afresh at each call, because the wait below may start before the tip is there.
        auto sharedTip = [&] {
            QVariant tip;
            QMetaObject::invokeMethod(window.get(), "sharedToolTip", Q_RETURN_ARG(QVariant, tip));
            return tip.value<QObject*>();
        };
        // The tip shows only some time after the pointer arrives, so this polls instead of
        // checking once.
        QTRY_VERIFY(sharedTip() && sharedTip()->property("visible").toBool());
        QObject* shared = sharedTip();
        QCOMPARE(shared->property("text").toString(), QStringLiteral("Members"));
        auto* own = window->findChild<QObject*>(QStringLiteral("ownTip"));
        QVERIFY(own);
        // Both tips go through the same checks, so the attached tip and the one made in place
        // cannot drift apart in look.
        for (QObject* tip : {shared, own}) {
            auto* bubble = tip->property("background").value<QQuickItem*>();
            auto* text = tip->property("contentItem").value<QQuickItem*>();
            QVERIFY(bubble && text);
            QCOMPARE(bubble->objectName(), QStringLiteral("toolTipBubble"));
            QCOMPARE(bubble->property("color").value<QColor>(), QColor::fromRgba(AppTheme::appBar));
            QCOMPARE(bubble->property("radius").toReal(), 8.0);
            QCOMPARE(text->property("color").value<QColor>(), QColor::fromRgba(AppTheme::text));
            // Catches a replaced content item that has the right colour but is no longer tied to
            // the tip's own text.
            QCOMPARE(text->property("text").toString(), tip->property("text").toString());
            QCOMPARE(tip->property("font").value<QFont>().family(), AppTheme::fontFamily());
        }
        // The shared one stands just above its button.
        QTRY_VERIFY(shared->property("opened").toBool());
        // A tool tip is a popup and not an item, so it cannot map its own position; its text item
        // stands in for it.
        auto* sharedText = shared->property("contentItem").value<QQuickItem*>();
        // From the bottom of the text to the top of the button, both in scene coordinates. With
        // the button's top at 200 and the text ending at 188 the gap is 12. A negative gap would
        // mean that the text reaches over the button.
        const qreal gap = button->mapToScene(QPointF(0, 0)).y() - sharedText->mapToScene(QPointF(0, sharedText->height())).y();
        QVERIFY2(gap > 0 && gap < 20, qPrintable(QString::number(gap)));
        // The look is made once per engine.
        QCOMPARE(m_engine->findChildren<QObject*>(QStringLiteral("toolTipTheming"), Qt::FindDirectChildrenOnly).size(), 1);
    }

    void buildingBlocksCarryTheComponentValues()
    {
        QQmlComponent component(m_engine.get());
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/tests/ThemeWindow.qml")));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        // The colours and corners sit on the item in a control's "background" property, not on the
        // control. The result is null when no item has that name.
        auto background = [&](const char* name) {
            auto* item = window->findChild<QQuickItem*>(QString::fromLatin1(name));
            return item ? item->property("background").value<QQuickItem*>() : nullptr;
        };
        QQuickItem* button = background("button");
        QVERIFY(button);
        QCOMPARE(button->property("color").value<QColor>(), QColor::fromRgba(AppTheme::primary));
        QCOMPARE(button->property("radius").toReal(), 8.0);
        auto* buttonItem = window->findChild<QQuickItem*>(QStringLiteral("button"));
        // Padding belongs to the control itself, so this reads the button and not its background.
        QCOMPARE(buttonItem->property("leftPadding").toReal(), 16.0);
        QCOMPARE(buttonItem->property("topPadding").toReal(), 12.0);
        QQuickItem* field = background("field");
        QCOMPARE(field->property("color").value<QColor>(), QColor::fromRgba(AppTheme::inputFill));
        QCOMPARE(field->property("radius").toReal(), 12.0);
        // "border" is a grouped property: it is fetched as an object first, then asked for its
        // width.
        QCOMPARE(field->property("border").value<QObject*>()->property("width").toReal(), 0.0);
        QQuickItem* card = background("card");
        QCOMPARE(card->property("color").value<QColor>(), QColor::fromRgba(AppTheme::surface));
        QCOMPARE(card->property("radius").toReal(), 12.0);
    }

    // Controlled means that the shown entry follows "value" alone: a choice is passed to the
    // handler, and the display moves only when the owner sets the new value.
    void dropdownHandsTheChoiceToItsHandlerAndStaysControlled()
    {
        std::unique_ptr<QObject> object = showWindow();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto* dropdown = window->findChild<QQuickItem*>(QStringLiteral("dropdown"));
        QVERIFY(dropdown);

        QCOMPARE(dropdown->property("displayText").toString(), QStringLiteral("Low"));
        QVERIFY(dropdown->isEnabled());
        // Key events go to the item with the focus, so without this the Down key would not reach
        // the dropdown.
        dropdown->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Down);
        // Comparing the whole list also proves that the handler ran exactly once for the one key
        // press.
        QCOMPARE(window->property("chosen").toStringList(), QStringList{QStringLiteral("high")});
        // The caller did not take the value: the old one stays shown.
        QCOMPARE(dropdown->property("displayText").toString(), QStringLiteral("Low"));
        // The index has to fall back too, or the next key press would start from a row that was
        // never accepted.
        QCOMPARE(dropdown->property("currentIndex").toInt(), 0);

        // Plays the owner who accepts the choice: the value changes from outside, and the text
        // follows.
        dropdown->setProperty("value", QStringLiteral("high"));
        QCOMPARE(dropdown->property("displayText").toString(), QStringLiteral("High"));
        // A value that is in none of the items selects nothing, so the hint is shown and the index
        // is -1.
        dropdown->setProperty("value", QStringLiteral("medium"));
        QCOMPARE(dropdown->property("displayText").toString(), QStringLiteral("Pick one"));
        QCOMPARE(dropdown->property("currentIndex").toInt(), -1);

        // Plain values are their own text.
        auto* plain = window->findChild<QQuickItem*>(QStringLiteral("plain"));
        QCOMPARE(plain->property("displayText").toString(), QStringLiteral("2"));
        // No handler: disabled.
        QVERIFY(!plain->isEnabled());
        // The handler is bound to this property, so it turns to null while the window is open, and
        // the dropdown must notice the change and not only its starting state.
        window->setProperty("withHandler", false);
        QVERIFY(!dropdown->isEnabled());
    }

    // A switch shows its owner's value: a click only asks, and it flips when the owner stores.
    void switchFollowsItsOwner()
    {
        std::unique_ptr<QObject> object = showWindow();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto* toggle = window->findChild<QQuickItem*>(QStringLiteral("switch"));
        QVERIFY(toggle);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(toggle));
        // The request carries the state asked for, true, while the next check shows that the
        // switch itself has not moved.
        QCOMPARE(window->property("chosen").toList(), QVariantList{true});
        QVERIFY(!toggle->property("checked").toBool());
        // The switch's value is bound to "stored". This would no longer reach it if the click had
        // overwritten that binding.
        window->setProperty("stored", true);
        QVERIFY(toggle->property("checked").toBool());
    }

    // The open list marks the row under the arrow keys or the pointer in the house's selection
    // colour, starting on the current value, and leaves the others clear.
    void dropdownHighlightsInTheSelectionColour()
    {
        std::unique_ptr<QObject> object = showWindow();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto* dropdown = window->findChild<QQuickItem*>(QStringLiteral("dropdown"));
        QVERIFY(dropdown);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(dropdown));
        QObject* popup = dropdown->property("popup").value<QObject*>();
        QTRY_VERIFY(popup->property("opened").toBool());
        // A std::function, because a lambda held in auto cannot call itself by name. It walks the
        // visual children, where findChild would follow QObject ownership, which rows created by a
        // list need not share.
        const std::function<QQuickItem*(QQuickItem*, const QString&)> find = [&](QQuickItem* item, const QString& name) -> QQuickItem* {
            if (!item || item->objectName() == name)
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = find(child, name))
                    return found;
            return nullptr;
        };
        // Looks the row up at each call and keeps no pointer, so it also works while the list is
        // still creating its rows.
        const auto entry = [&](int index) {
            return find(popup->property("contentItem").value<QQuickItem*>(), QStringLiteral("dropdownEntry_%1").arg(index));
        };
        // A missing row gives an invalid colour, whose alpha is 255, so it can pass neither as the
        // selection colour nor as a clear row.
        const auto shade = [&](int index) {
            QQuickItem* e = entry(index);
            QQuickItem* background = e ? e->property("background").value<QQuickItem*>() : nullptr;
            return background ? background->property("color").value<QColor>() : QColor();
        };
        const QColor selection = QColor::fromRgba(AppTheme::selection);
        // The popup can be open before its rows exist, so the last row is waited for before any
        // shade is read.
        QTRY_VERIFY(entry(1));
        // The window starts with the value "low", which is row 0, so that row is marked before any
        // key or pointer moves.
        QCOMPARE(shade(0), selection);
        QCOMPARE(shade(1).alpha(), 0);

        QQuickItem* second = entry(1);
        // The pointer has to move the one mark, not add a second: row 1 takes the colour and row 0
        // becomes clear.
        QTest::mouseMove(window, centreOf(second));
        QTRY_COMPARE(shade(1), selection);
        QCOMPARE(shade(0).alpha(), 0);

        // The pointer still rests on row 1, yet the key moves the mark from there to row 0, which
        // shows that both inputs drive the same mark.
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_COMPARE(shade(0), selection);
        QCOMPARE(shade(1).alpha(), 0);
    }
};

// Needs the main function with a GUI application, since these tests open windows and use fonts.
QTEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
