// Views log through a logging category, the way the C++ does, so that the category's rules and
// the error log's ring apply to their lines too.

#include "support/SourceScan.h"

#include <QRegularExpression>
#include <QTest>

using namespace ch::test;
using namespace Qt::StringLiterals;

namespace {

// "file:line" of every console call whose first argument is not a category declared in its file.
QStringList uncategorisedLogs(const QList<SourceFile>& files)
{
    // Group 1 is a bare name at the start of the arguments, group 2 a comma right behind it.
    // console.warn(uiLog, "x") captures both, console.log(message) only the name, and
    // console.warn("text", e) neither.
    static const QRegularExpression call(uR"(\bconsole\.(?:log|debug|info|warn|error)\s*\(\s*([A-Za-z_]\w*)?\s*(,)?)"_s);
    // A category is known by the id inside its braces or by the name of the property that holds
    // it, hence the two alternatives with one group each.
    static const QRegularExpression category(uR"(LoggingCategory\s*\{[^}]*\bid\s*:\s*(\w+)|property\s+LoggingCategory\s+(\w+))"_s);
    QStringList found;
    for (const SourceFile& file : files) {
        // Starts empty for each file, so a category declared in one file does not cover calls in
        // another.
        QStringList declared;
        for (auto it = category.globalMatch(file.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            declared << (m.hasCaptured(1) ? m.captured(1) : m.captured(2));
        }
        for (auto it = call.globalMatch(file.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Without the comma the name is the whole message or the start of a longer expression,
            // so the call counts even if a category has that name.
            if (!m.hasCaptured(2) || !declared.contains(m.captured(1)))
                found << u"%1:%2"_s.arg(file.path).arg(lineOf(file.code, m.capturedStart()));
        }
    }
    return found;
}

} // namespace

class QmlLoggingTest : public QObject {
    Q_OBJECT
private slots:
    void uncategorisedLogsAreFound_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("found");
        QTest::newRow("text first") << u"Item { function f() { console.warn(\"cannot load\", e) } }"_s << 1;
        QTest::newRow("a value first") << u"Item { function f() { console.log(message) } }"_s << 1;
        QTest::newRow("undeclared category") << u"Item { function f() { console.warn(uiLog, \"x\") } }"_s << 1;
        QTest::newRow("declared by id")
            << u"Item {\n  LoggingCategory { id: uiLog; name: \"corvidhall.ui\" }\n  function f() { console.warn(uiLog, \"x\") }\n}"_s << 0;
        QTest::newRow("declared as a property")
            << u"QtObject {\n  readonly property LoggingCategory _log: LoggingCategory { name: \"corvidhall.ui\" }\n"
               u"  function f() { console.error(_log, \"x\") }\n}"_s << 0;
        // Passes because the fixture goes through withoutComments first; the pattern itself would
        // match this text.
        QTest::newRow("in a comment") << u"Item {\n  // console.warn(\"old\")\n}"_s << 0;
    }
    void uncategorisedLogsAreFound()
    {
        QFETCH(QString, code);
        QFETCH(int, found);
        const QStringList logs = uncategorisedLogs({{u"fixture"_s, withoutComments(code, Syntax::Qml)}});
        QVERIFY2(logs.size() == found, qPrintable(logs.join(u'\n')));
    }

    void everyViewLogsThroughACategory()
    {
        const QList<SourceFile> files = sourceFiles(QStringLiteral(CH_SOURCE_DIR), {u"*.qml"_s}, Syntax::Qml);
        // A wrong source directory would give an empty list, and the check below would then pass
        // without having read anything.
        QVERIFY2(files.size() > 100, "the client's QML was not found");
        const QStringList found = uncategorisedLogs(files);
        QVERIFY2(found.isEmpty(), qPrintable(u"console calls without a category: "_s + found.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(QmlLoggingTest)
#include "QmlLoggingTest.moc"
