/*
 * Checks the locale helpers and the texts built on them: cutting a locale name down to its
 * language code, replacing retired codes, deciding what is supported, looking up texts, and
 * writing compact numbers and counted phrases. Except for the lookup test, they work in pairs: a
 * slot ending in _data fills a table and Qt Test runs its partner once per row, where QFETCH reads
 * the columns by name. Number rows hold the English and German results side by side because the
 * two languages shorten at different sizes.
 */
#include "core/locale/CompactNumber.h"
#include "core/locale/LanguageCode.h"
#include "core/locale/Texts.h"

#include <QTest>

using ch::Language;
using ch::Texts;

class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void canonicalLanguageCodes_data();
    void canonicalLanguageCodes();
    void supportedLocales_data();
    void supportedLocales();
    void lookupSGivesTheLanguageOrNamesTheLocale();
    void compactNumbers_data();
    void compactNumbers();
    void shareAttachmentsCount_data();
    void shareAttachmentsCount();
};

void TextsTest::canonicalLanguageCodes_data()
{
    // A row covers two steps: locale to code, then code to canonical. The middle column is the
    // expected result of the first and the input of the second.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("canonical");
    // The first step only cuts off the region and leaves iw alone; the second turns it into he.
    QTest::newRow("hebrew") << u"iw-IL"_qs << u"iw"_qs << u"he"_qs;
    QTest::newRow("indonesian") << u"in"_qs << u"in"_qs << u"id"_qs;
    QTest::newRow("yiddish") << u"ji"_qs << u"ji"_qs << u"yi"_qs;
    QTest::newRow("javanese") << u"jw_ID"_qs << u"jw"_qs << u"jv"_qs;
    QTest::newRow("moldavian") << u"mo"_qs << u"mo"_qs << u"ro"_qs;
    QTest::newRow("retired three-letter code") << u"tdu"_qs << u"tdu"_qs << u"dtp"_qs;
    // Letter case is lowered and an underscore separates just as a hyphen does.
    QTest::newRow("upper case, underscore") << u"DE_AT"_qs << u"de"_qs << u"de"_qs;
    QTest::newRow("script and region") << u"de-Latn-DE"_qs << u"de"_qs << u"de"_qs;
    QTest::newRow("posix form") << u"en_US.UTF-8"_qs << u"en"_qs << u"en"_qs;
    QTest::newRow("current code unchanged") << u"he"_qs << u"he"_qs << u"he"_qs;
    // QString equality does not tell null from empty, so either result passes.
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TextsTest::canonicalLanguageCodes()
{
    QFETCH(QString, locale);
    QFETCH(QString, code);
    QFETCH(QString, canonical);
    QCOMPARE(ch::languageCodeOf(locale), code);
    QCOMPARE(ch::canonicalLanguageCode(code), canonical);
}

void TextsTest::supportedLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("supported");
    QTest::newRow("de") << u"de"_qs << true;
    QTest::newRow("de-CH") << u"de-CH"_qs << true;
    QTest::newRow("en_GB") << u"en_GB"_qs << true;
    QTest::newRow("fr") << u"fr"_qs << false;
    // Retired codes get no special treatment that would make them supported: Hebrew is not among
    // the languages, under this code or as a fallback.
    QTest::newRow("iw") << u"iw"_qs << false;
    QTest::newRow("empty") << QString() << false;
}

void TextsTest::supportedLocales()
{
    QFETCH(QString, locale);
    QFETCH(bool, supported);
    QCOMPARE(ch::isSupportedLocale(locale), supported);
}

void TextsTest::lookupSGivesTheLanguageOrNamesTheLocale()
{
    const Texts de = ch::lookupS(u"de");
    QCOMPARE(de.language(), Language::German);
    QCOMPARE(de.localeName(), u"de"_qs);
    // The region leaves no trace in the result: a lookup by de_DE equals one by de, and en-US
    // below reports plain en.
    QCOMPARE(ch::lookupS(u"de_DE"), de);
    const Texts en = ch::lookupS(u"en-US");
    QCOMPARE(en.language(), Language::English);
    QCOMPARE(en.localeName(), u"en"_qs);

    try {
        ch::lookupS(u"fr-CA");
        // Reached only if the call returns, since a throw jumps straight to the handler.
        QFAIL("lookupS accepted fr-CA");
    } catch (const ch::UnsupportedLocale& e) {
        // The exception keeps the locale as it was asked for, region included, rather than the
        // shortened fr.
        QCOMPARE(e.locale(), u"fr-CA"_qs);
        QVERIFY2(QByteArray(e.what()).contains("\"fr-CA\""), e.what());
    }
}

void TextsTest::compactNumbers_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    // German puts a no-break space between number and unit. An ordinary space would look the same
    // in the output but fail the comparison.
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("0") << qint64(0) << u"0"_qs << u"0"_qs;
    QTest::newRow("1") << qint64(1) << u"1"_qs << u"1"_qs;
    QTest::newRow("999") << qint64(999) << u"999"_qs << u"999"_qs;
    // English shortens from a thousand on, while German writes numbers out until a million.
    QTest::newRow("1000") << qint64(1000) << u"1K"_qs << u"1000"_qs;
    QTest::newRow("1500") << qint64(1500) << u"1.5K"_qs << u"1500"_qs;
    // 1.25 lies halfway between 1.2 and 1.3 and goes to the even digit, giving 1.2K. In the next
    // row 1.35 goes up to 1.4K by the same rule.
    QTest::newRow("1250 half to even") << qint64(1250) << u"1.2K"_qs << u"1250"_qs;
    QTest::newRow("1350 half to even") << qint64(1350) << u"1.4K"_qs << u"1350"_qs;
    // 9.95 rounds to 10, which is written without a decimal: 10K, not 10.0K.
    QTest::newRow("9950 carries to 10K") << qint64(9950) << u"10K"_qs << u"9950"_qs;
    // Two significant digits remain, so 12.345 thousand becomes 12K. German groups digits only
    // from five on: 9950 above has no dot, 12.345 here has one.
    QTest::newRow("12345") << qint64(12345) << u"12K"_qs << u"12.345"_qs;
    // Digits before the decimal point are kept in full, so this is 123K and not 120K.
    QTest::newRow("123456") << qint64(123456) << u"123K"_qs << u"123.456"_qs;
    // 999.999 thousand would round to 1000K, so the value moves up to the next unit and becomes
    // 1M.
    QTest::newRow("999999 carries to 1M") << qint64(999999) << u"1M"_qs << u"999.999"_qs;
    QTest::newRow("1234567") << qint64(1234567) << u"1.2M"_qs << (u"1,2"_qs + nbsp + u"Mio."_qs);
    QTest::newRow("9999999") << qint64(9999999) << u"10M"_qs << (u"10"_qs + nbsp + u"Mio."_qs);
    QTest::newRow("2500000000") << qint64(2500000000) << u"2.5B"_qs << (u"2,5"_qs + nbsp + u"Mrd."_qs);
    QTest::newRow("1e12") << qint64(1000000000000) << u"1T"_qs << (u"1"_qs + nbsp + u"Bio."_qs);
    // No unit follows trillions, so the number in front grows instead, and it stays ungrouped in
    // both languages.
    QTest::newRow("1e15 stays in trillions") << qint64(1000000000000000) << u"1000T"_qs
                                             << (u"1000"_qs + nbsp + u"Bio."_qs);
    // The size is judged without the sign: -1500 is shortened like 1500 and the minus is put back
    // in front.
    QTest::newRow("negative") << qint64(-1500) << u"-1.5K"_qs << u"-1500"_qs;
}

void TextsTest::compactNumbers()
{
    QFETCH(qint64, value);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(ch::formatCompactNumber(value, Language::English), english);
    QCOMPARE(ch::formatCompactNumber(value, Language::German), german);
}

void TextsTest::shareAttachmentsCount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("0 takes the plural") << qint64(0) << u"0 attachments"_qs << u"0 Anhänge"_qs;
    QTest::newRow("exactly 1") << qint64(1) << u"1 attachment"_qs << u"1 Anhang"_qs;
    QTest::newRow("2") << qint64(2) << u"2 attachments"_qs << u"2 Anhänge"_qs;
    // The number inside the phrase follows the compact rules, so 1500 is shortened in English but
    // written out in German.
    QTest::newRow("compact") << qint64(1500) << u"1.5K attachments"_qs << u"1500 Anhänge"_qs;
}

void TextsTest::shareAttachmentsCount()
{
    QFETCH(qint64, count);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(Texts(Language::English).shareAttachmentsCount(count), english);
    QCOMPARE(Texts(Language::German).shareAttachmentsCount(count), german);
}

QTEST_GUILESS_MAIN(TextsTest)
#include "TextsTest.moc"
