// Text from outside (names, messages, answers of a server) is shown as plain text: a Text or
// Label whose text is anything but fixed literals or qsTr() of a literal names its textFormat, so
// that Qt does not guess rich text from a "<" in a display name. This test reads the client's QML.

#include "support/SourceScan.h"

#include <QRegularExpression>
#include <QTest>

using namespace ch::test;

namespace {

// The offset of the brace that closes the one at open (strings skipped), or the end.
qsizetype closingBrace(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"' || c == u'\'' || c == u'`') {
            qsizetype j = i + 1;
            while (j < code.size() && code[j] != c && (code[j] != u'\n' || c == u'`'))
                j += code[j] == u'\\' ? 2 : 1;
            i = j;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return i;
        }
    }
    return code.size();
}

// The object's own lines: nested objects and blocks blanked out.
QString ownLevel(QStringView body)
{
    QString out = body.toString();
    int depth = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == u'{')
            ++depth;
        if (depth > 0 && c != u'\n')
            out[i] = u' ';
        if (c == u'}')
            --depth;
    }
    return out;
}

// Text and Label objects whose text may come from outside and that leave the format to Qt.
QStringList unformattedTexts(const QList<SourceFile>& files)
{
    static const QRegularExpression object(u"(?<![\\w.])(Text|Label)\\s*\\{"_qs);
    static const QRegularExpression format(u"(^|[;\\s])textFormat\\s*:"_qs);
    static const QRegularExpression text(u"(^|[;\\s])text\\s*:([^;\\n]*)"_qs);
    // Fixed texts: literals, numbers and qsTr() of a literal, joined with "+".
    static const QString literal = u"(\"(?:[^\"\\\\\\n]|\\\\.)*\"|'(?:[^'\\\\\\n]|\\\\.)*')"_qs;
    static const QRegularExpression fixed(u"^(\\s|\\+|\\d+|%1|qsTr\\(\\s*%1\\s*\\))*$"_qs.arg(literal));
    QStringList found;
    for (const SourceFile& file : files) {
        for (auto it = object.globalMatch(file.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            const QString own = ownLevel(QStringView(file.code).mid(open + 1, closingBrace(file.code, open) - open - 1));
            const QRegularExpressionMatch t = text.match(own);
            if (!t.hasMatch() || format.match(own).hasMatch() || fixed.match(t.captured(2)).hasMatch())
                continue;
            found << QStringLiteral("%1:%2: %3").arg(file.path).arg(lineOf(file.code, m.capturedStart())).arg(t.captured(2).trimmed());
        }
    }
    return found;
}

} // namespace

class PlainTextViewsTest : public QObject {
    Q_OBJECT

private slots:
    void unformattedTextsAreFound_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("found");
        QTest::newRow("outside name") << u"Label { text: model.displayName }"_qs << 1;
        QTest::newRow("translated with an argument") << u"Text {\n  text: qsTr(\"Leave %1?\").arg(name)\n}"_qs << 1;
        QTest::newRow("joined with data") << u"Label { text: qsTr(\"Members\") + \" — \" + count }"_qs << 1;
        QTest::newRow("plain") << u"Label {\n  textFormat: Text.PlainText\n  text: model.displayName\n}"_qs << 0;
        QTest::newRow("rich on purpose") << u"Text { textFormat: Text.RichText; text: html }"_qs << 0;
        QTest::newRow("literals") << u"Label { text: \"—\" }\nText { text: qsTr(\"Send\") + \" \" + 'x' }"_qs << 0;
        QTest::newRow("nested object's text") << u"Label {\n  text: qsTr(\"A\")\n  ToolTip { text: tip }\n}"_qs << 0;
        QTest::newRow("not a text item") << u"Button { text: model.name }\nTextField { text: draft }"_qs << 0;
        QTest::newRow("format in a comment") << u"Label {\n  // textFormat: Text.PlainText\n  text: name\n}"_qs << 1;
    }
    void unformattedTextsAreFound()
    {
        QFETCH(QString, code);
        QFETCH(int, found);
        const QStringList texts = unformattedTexts({{u"fixture"_qs, withoutComments(code, Syntax::Qml)}});
        QVERIFY2(texts.size() == found, qPrintable(texts.join(u'\n')));
    }

    void everyViewNamesTheFormatOfOutsideText()
    {
        const QList<SourceFile> files = sourceFiles(QStringLiteral(CH_SOURCE_DIR), {u"*.qml"_qs}, Syntax::Qml);
        QVERIFY2(files.size() > 100, "the client's QML was not found");
        const QStringList found = unformattedTexts(files);
        for (const QString& text : found)
            qWarning().noquote() << "no textFormat:" << text;
        QVERIFY2(found.isEmpty(), "views that leave the format of their text to Qt, listed above");
    }
};

QTEST_GUILESS_MAIN(PlainTextViewsTest)
#include "PlainTextViewsTest.moc"
