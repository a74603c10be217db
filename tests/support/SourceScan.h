#pragma once

// Reading the client's own sources for checks that hold over every file (texts through the
// translation layer, outside text shown plain): files with their comments blanked out, and the
// string literals in them with their line numbers.

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ch::test {

struct SourceFile {
    QString path;     // relative to the scanned root, with '/'
    QString code;     // the text with comments replaced by blanks (line breaks kept)
};

struct Literal {
    qsizetype start = 0; // offset of the opening quote in the code
    qsizetype end = 0;   // offset just past the closing quote
    QString text;        // the contents, escapes left as written
};

enum class Syntax { Cpp, Qml };

// Blanks out // and /* */ comments, leaving string literals (and C++ raw strings) untouched.
inline QString withoutComments(const QString& text, Syntax syntax)
{
    QString out = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != u'\n')
                out[k] = u' ';
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            const qsizetype e = text.indexOf(u'\n', i);
            blank(i, e < 0 ? n : e);
            i = e < 0 ? n : e;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype e = text.indexOf(QStringLiteral("*/"), i + 2);
            blank(i, e < 0 ? n : e + 2);
            i = e < 0 ? n : e + 2;
        } else if (syntax == Syntax::Cpp && c == u'R' && i + 1 < n && text[i + 1] == u'"'
                   && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == u'_') || text[i - 1] == u'u'
                       || text[i - 1] == u'8' || text[i - 1] == u'L')) {
            const qsizetype open = text.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString close = u')' + text.mid(i + 2, open - i - 2) + u'"';
            const qsizetype e = text.indexOf(close, open);
            i = e < 0 ? n : e + close.size();
        } else if (c == u'"' || c == u'\'' || (syntax == Syntax::Qml && c == u'`')) {
            qsizetype j = i + 1;
            while (j < n && text[j] != c && (text[j] != u'\n' || c == u'`'))
                j += text[j] == u'\\' ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The files under root whose names match one of the filters, comments blanked out.
inline QList<SourceFile> sourceFiles(const QString& root, const QStringList& filters, Syntax syntax)
{
    QList<SourceFile> files;
    QDirIterator it(root, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.append({file.fileName().mid(root.size() + 1), withoutComments(QString::fromUtf8(file.readAll()), syntax)});
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

// The string literals of code that has no comments left: "…" in C++ (raw strings and character
// literals are skipped), "…" and '…' in QML and JavaScript (template strings are skipped).
inline QList<Literal> literals(const QString& code, Syntax syntax)
{
    QList<Literal> out;
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code[i];
        if (syntax == Syntax::Cpp && c == u'R' && i + 1 < n && code[i + 1] == u'"') {
            const qsizetype open = code.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString close = u')' + code.mid(i + 2, open - i - 2) + u'"';
            const qsizetype e = code.indexOf(close, open);
            i = e < 0 ? n : e + close.size();
            continue;
        }
        const bool quote = c == u'"' || (syntax == Syntax::Qml && c == u'\'');
        const bool skipped = (syntax == Syntax::Cpp && c == u'\'') || (syntax == Syntax::Qml && c == u'`');
        if (!quote && !skipped) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && code[j] != c && (code[j] != u'\n' || c == u'`'))
            j += code[j] == u'\\' ? 2 : 1;
        if (quote)
            out.append({i, std::min(j + 1, n), code.mid(i + 1, j - i - 1)});
        i = j + 1;
    }
    return out;
}

inline int lineOf(const QString& code, qsizetype offset)
{
    return int(QStringView(code).left(offset).count(u'\n')) + 1;
}

// The statement a position lies in, from the previous ';', '{' or '}' up to the position.
inline QStringView statementBefore(const QString& code, qsizetype offset)
{
    qsizetype from = offset;
    while (from > 0 && code[from - 1] != u';' && code[from - 1] != u'{' && code[from - 1] != u'}')
        --from;
    return QStringView(code).mid(from, offset - from);
}

// The line a position lies in, up to the position.
inline QStringView lineBefore(const QString& code, qsizetype offset)
{
    const qsizetype from = code.lastIndexOf(u'\n', offset > 0 ? offset - 1 : 0) + 1;
    return QStringView(code).mid(from, offset - from);
}

} // namespace ch::test
