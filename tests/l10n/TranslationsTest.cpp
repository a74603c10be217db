/*
 * Checks the German translations by parsing .ts files into entries and listing those that still
 * lack text. That checker is first tried on a small fixture, then applied to a copy of the real
 * catalogue that lupdate has just refreshed from the sources. A last test compares the compiled
 * .qm, read from the executable's resources, with the .ts entry by entry. A file that cannot be
 * read ends the whole run through qFatal, while missing texts fail just one test.
 */
#include "l10n/Catalogue.h"

#include <QFile>
#include <algorithm>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

struct Entry {
    QString context;
    QString source;
    QStringList translations; // one per numerus form, or the single translation
    QString type;             // "", "unfinished", "vanished", "obsolete"
};

// Walks the XML once, remembering the last context name seen, and appends an entry when its
// translation element ends. A message without a translation element therefore gives no entry.
QList<Entry> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    QList<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            entry = Entry{context, {}, {}, {}};
        } else if (name == u"source") {
            entry.source = xml.readElementText();
        } else if (name == u"translation") {
            // Attributes belong to the current start element, so the type is read before the loop
            // below moves on.
            entry.type = xml.attributes().value(QStringLiteral("type")).toString();
            bool numerus = false;
            QString text;
            // The name test matters: readElementText() leaves the reader on the end of a
            // numerusform, which must not end this loop.
            while (!(xml.isEndElement() && xml.name() == u"translation") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"numerusform") {
                    numerus = true;
                    entry.translations << xml.readElementText();
                } else if (xml.isCharacters()) {
                    text += xml.text();
                }
            }
            // With numerus forms, text holds just the characters between them and is dropped. An
            // empty plain translation still adds one empty string, which untranslated() looks for.
            if (!numerus)
                entry.translations << text;
            entries << entry;
            entry = Entry{};
        }
    }
    // A parse error also makes atEnd() true, so without this check a damaged file would pass as a
    // shorter list.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

// "Context: "source"" for every entry that still needs its German text.
QStringList untranslated(const QList<Entry>& entries)
{
    QStringList missing;
    for (const Entry& e : entries) {
        // Texts that the sources no longer use need no German.
        if (e.type == u"vanished" || e.type == u"obsolete")
            continue;
        // One empty form is enough: "%n files" with the forms "%n Datei" and "" is reported.
        const bool empty = e.translations.isEmpty()
            || std::any_of(e.translations.begin(), e.translations.end(), [](const QString& t) { return t.isEmpty(); });
        // An unfinished entry counts as missing even when it has a draft text. Both strings go
        // into one arg() call, so a %1 inside a source text is not replaced in turn.
        if (e.type == u"unfinished" || empty)
            missing << QStringLiteral("%1: \"%2\"").arg(e.context, e.source);
    }
    return missing;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void checkerNamesUnfinishedAndEmptyEntries();
    void everyTextOfTheSourcesHasItsGermanText();
    void compiledCatalogueIsLinkedAndCurrent();
};

void TranslationsTest::checkerNamesUnfinishedAndEmptyEntries()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixture_de.ts"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context><name>A</name>
  <message><source>Done</source><translation>Fertig</translation></message>
  <message><source>New</source><translation type="unfinished"></translation></message>
  <message><source>Draft</source><translation type="unfinished">Entwurf</translation></message>
  <message><source>Gone</source><translation type="vanished">Weg</translation></message>
</context>
<context><name>B</name>
  <message><source>Blank</source><translation></translation></message>
  <message numerus="yes"><source>%n files</source><translation><numerusform>%n Datei</numerusform><numerusform></numerusform></translation></message>
  <message numerus="yes"><source>%n rows</source><translation><numerusform>%n Zeile</numerusform><numerusform>%n Zeilen</numerusform></translation></message>
</context>
</TS>
)");
    // Closing flushes the buffered text before readTs() opens the same path.
    file.close();
    QCOMPARE(untranslated(readTs(path)),
             (QStringList{u"A: \"New\""_qs, u"A: \"Draft\""_qs, u"B: \"Blank\""_qs, u"B: \"%n files\""_qs}));
}

void TranslationsTest::everyTextOfTheSourcesHasItsGermanText()
{
    // lupdate refreshes a copy of the catalogue from every tr()/qsTr() in src/: a text that is new
    // in the code comes back unfinished and is named below.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("corvidhall_de.ts"));
    QVERIFY(QFile::copy(QStringLiteral(CH_TS_FILE), copy));
    // QFile::copy() carries the permissions over, so a read-only catalogue would give a copy that
    // lupdate cannot rewrite.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(CH_LUPDATE),
                  {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral(CH_SOURCE_DIR),
                   QStringLiteral("-ts"), copy});
    // Waits up to two minutes; the result is also false if the program could not be started.
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    const QByteArray output = lupdate.readAll();
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("Found"), output.constData());

    const QStringList missing = untranslated(readTs(copy));
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("%1 text(s) without German in %2 (build update_translations, then "
                                       "translate):\n  %3")
                            .arg(missing.size())
                            .arg(QStringLiteral(CH_TS_FILE), missing.join(QStringLiteral("\n  ")))));
}

void TranslationsTest::compiledCatalogueIsLinkedAndCurrent()
{
    // The .qm lives in a resource of the static library ch_l10n; it must have reached this
    // executable, and it must hold what the .ts says.
    const QString qm = ch::l10n::catalogueFile(u"de");
    QCOMPARE(qm, u":/i18n/corvidhall_de.qm"_qs);
    QVERIFY2(QFile::exists(qm), "the catalogue resource is not linked into the executable");
    QTranslator translator;
    QVERIFY(translator.load(qm));
    QCOMPARE(translator.language(), u"de"_qs);

    int checked = 0;
    for (const Entry& e : readTs(QStringLiteral(CH_TS_FILE))) {
        // Entries with a type are passed over, and so are those with several numerus forms, since
        // the lookup below gives no count.
        if (!e.type.isEmpty() || e.translations.size() != 1)
            continue;
        QCOMPARE(translator.translate(e.context.toUtf8(), e.source.toUtf8()), e.translations.first());
        ++checked;
    }
    // Without this, a .ts whose entries were all passed over would let the loop succeed with
    // nothing compared.
    QVERIFY(checked > 0);
    QCOMPARE(translator.translate("AppDateFormatter", "Today"), u"Heute"_qs);
}

QTEST_GUILESS_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
