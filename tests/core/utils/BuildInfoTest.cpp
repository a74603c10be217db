/*
 * Pins the application's name, link scheme and version strings to literal values, so a rename or
 * version bump must be matched here.
 */
#include <QRegularExpression>
#include <QtTest>

#include "core/utils/BuildInfo.h"

class BuildInfoTest : public QObject {
    Q_OBJECT
private slots:
    void namesAndScheme()
    {
        QCOMPARE(BuildInfo::appName(), QStringLiteral("CorvidHall"));
        QCOMPARE(BuildInfo::appNameWithBuild(), BuildInfo::appName());
        QCOMPARE(BuildInfo::deepLinkScheme(), QStringLiteral("corvidhall"));
    }

    void displayStringCarriesVersionBranchAndShortCommit()
    {
        // Checked first because left(7) accepts a shorter or empty commit, and the comparisons
        // below could then pass without a real hash.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(BuildInfo::commit()).hasMatch());
        const QString expected = QStringLiteral("1.0.659+659 \u2022 master@") + BuildInfo::commit().left(7);
        QCOMPARE(BuildInfo::fullDisplayString(), expected);
        QCOMPARE(BuildInfo::applicationTitle(), QStringLiteral("CorvidHall \u00b7 ") + expected);
    }
};

QTEST_GUILESS_MAIN(BuildInfoTest)
#include "BuildInfoTest.moc"
