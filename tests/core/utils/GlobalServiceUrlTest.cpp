/*
 * Checks row by row that an override replaces the built-in service address only when it is a bare
 * origin; the table's other values fall back to the built-in one.
 */
#include <QtTest>

#include "core/utils/GlobalServiceUrl.h"

class GlobalServiceUrlTest : public QObject {
    Q_OBJECT
private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("expected");
        const QString builtIn = QStringLiteral("https://api.example.test");
        QTest::newRow("no override") << QString() << builtIn;
        QTest::newRow("loopback service") << QStringLiteral("http://127.0.0.1:48080") << QStringLiteral("http://127.0.0.1:48080");
        // A lone slash still leaves an origin and is trimmed, whereas the /api path below discards
        // the whole override.
        QTest::newRow("trailing slash dropped") << QStringLiteral("https://other.test/") << QStringLiteral("https://other.test");
        QTest::newRow("not a URL") << QStringLiteral("::nope::") << builtIn;
        QTest::newRow("other scheme") << QStringLiteral("file:///etc/passwd") << builtIn;
        QTest::newRow("path is not an origin") << QStringLiteral("https://other.test/api") << builtIn;
        QTest::newRow("credentials in the URL") << QStringLiteral("https://u:p@other.test") << builtIn;
    }

    void resolve()
    {
        QFETCH(QString, override);
        QFETCH(QString, expected);
        // Compared as text, so a slash left at the end would fail the row.
        QCOMPARE(ch::resolveGlobalServiceUrl(QStringLiteral("https://api.example.test"), override).toString(), expected);
    }
};

QTEST_GUILESS_MAIN(GlobalServiceUrlTest)
#include "GlobalServiceUrlTest.moc"
