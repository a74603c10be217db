/*
 * Turns the text of one code block into a list of coloured monospace runs in a single scan from
 * left to right. highlightCode first tidies the text and settles the comment rules from the
 * language name; each turn of its loop then takes one token at `i`: a comment, string, number,
 * word or single character. Tokens go through Runs::add, which joins a token to the run before it
 * when colour and slant agree. The word sets are shared by all languages. Joined together, the
 * texts of the runs give back the tidied code character for character.
 */
#include "shared/widgets/message_views/MessageHtml.h"

#include <QRegularExpression>
#include <QSet>

// A small highlighter in the One Dark colours, giving the runs the code block's text item draws: comments, strings, numbers, keywords, built-in
// names, types and function calls of the common languages. It never fails and looks at each
// character once; a language it does not know is coloured by the generic rules.

namespace ch {

namespace {

const QSet<QString>& keywords()
{
    // Built on the first call and kept. The set mixes the words of many languages, so `select` is
    // a keyword in C++ code too. Its entries are all lower case, which the lowered lookup in
    // highlightCode relies on.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"if", "else", "elif", "for", "while", "do", "return", "break", "continue", "switch",
                              "case", "default", "function", "fn", "func", "def", "class", "struct", "enum", "union",
                              "interface", "impl", "trait", "type", "let", "var", "const", "static", "mut", "pub",
                              "private", "public", "protected", "import", "from", "export", "package", "use", "mod",
                              "namespace", "using", "include", "new", "delete", "try", "catch", "finally", "throw",
                              "throws", "raise", "except", "with", "as", "in", "is", "not", "and", "or", "lambda",
                              "yield", "await", "async", "extends", "implements", "virtual", "override", "final",
                              "template", "typename", "auto", "match", "where", "loop", "goto", "select", "insert",
                              "update", "into", "values", "set", "create", "table", "join", "on", "pass", "global",
                              "del", "assert", "go", "defer", "chan", "map", "range", "echo", "then", "fi", "done",
                              "esac", "local", "readonly", "constexpr", "noexcept", "operator", "co_await",
                              "co_return", "self", "this", "super"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

const QSet<QString>& literals()
{
    static const QSet<QString> words{QStringLiteral("true"),  QStringLiteral("false"),   QStringLiteral("null"),
                                     QStringLiteral("nil"),   QStringLiteral("None"),    QStringLiteral("True"),
                                     QStringLiteral("False"), QStringLiteral("nullptr"), QStringLiteral("undefined"),
                                     QStringLiteral("NULL")};
    return words;
}

const QSet<QString>& builtIns()
{
    static const QSet<QString> words{QStringLiteral("print"),   QStringLiteral("len"),     QStringLiteral("console"),
                                     QStringLiteral("println"), QStringLiteral("printf"),  QStringLiteral("std"),
                                     QStringLiteral("int"),     QStringLiteral("str"),     QStringLiteral("bool"),
                                     QStringLiteral("float"),   QStringLiteral("double"),  QStringLiteral("char"),
                                     QStringLiteral("void"),    QStringLiteral("string"),  QStringLiteral("list"),
                                     QStringLiteral("dict"),    QStringLiteral("range"),   QStringLiteral("Vec"),
                                     QStringLiteral("String"),  QStringLiteral("Option"),  QStringLiteral("Result")};
    return words;
}

// Expects the name trimmed and in lower case, as highlightCode passes it: `Python` would not be
// found.
bool hashComments(const QString& lang)
{
    static const QSet<QString> langs{QStringLiteral("py"),   QStringLiteral("python"), QStringLiteral("sh"),
                                     QStringLiteral("bash"), QStringLiteral("zsh"),    QStringLiteral("shell"),
                                     QStringLiteral("rb"),   QStringLiteral("ruby"),   QStringLiteral("yaml"),
                                     QStringLiteral("yml"),  QStringLiteral("toml"),   QStringLiteral("perl"),
                                     QStringLiteral("r"),    QStringLiteral("ini"),    QStringLiteral("conf")};
    return langs.contains(lang);
}

// The runs of a block: neighbours of one colour and style are one run.
class Runs {
public:
    void add(quint32 colour, const QString& text, bool italic = false)
    {
        // Without this an empty code block would yield one run with no text; now it yields no
        // runs.
        if (text.isEmpty())
            return;
        // highlightCode hands over punctuation and blanks one character at a time, so `) + (`
        // arrives as five pieces and leaves as one run.
        if (!runs_.isEmpty() && runs_.last().color == colour && runs_.last().italic == italic) {
            runs_.last().text += text;
            return;
        }
        TextRun run;
        run.text = text;
        run.monospace = true;
        run.color = colour;
        run.italic = italic;
        runs_.append(run);
    }
    // Moves the list out, so it is called once, when the block is finished.
    QList<TextRun> take() { return std::move(runs_); }

private:
    QList<TextRun> runs_;
};

// The top byte of each colour is its alpha, here 0xFF for fully opaque.
constexpr quint32 kPlain = 0xFFABB2BF;
constexpr quint32 kComment = 0xFF5C6370;
constexpr quint32 kString = 0xFF98C379;
constexpr quint32 kNumber = 0xFFD19A66;
constexpr quint32 kKeyword = 0xFFC678DD;
constexpr quint32 kLiteral = 0xFF56B6C2;
constexpr quint32 kBuiltIn = 0xFFE6C07B;
constexpr quint32 kCall = 0xFF61AEEE;
constexpr quint32 kType = 0xFFD19A66;

} // namespace

QList<TextRun> highlightCode(const QString& rawCode, const QString& language)
{
    QString code = rawCode;
    // A tab becomes eight blanks wherever it stands in the line; it is not aligned to a tab stop.
    code.replace(QLatin1Char('\t'), QStringLiteral("        "));
    // The line break before the closing fence ends the last line; it opens no empty one.
    if (code.endsWith(QLatin1Char('\n')))
        code.chop(1);
    const QString lang = language.trimmed().toLower();
    const bool plain = lang.isEmpty() || lang == QLatin1String("plaintext") || lang == QLatin1String("text")
        || lang == QLatin1String("txt");
    Runs out;
    if (plain) {
        out.add(kPlain, code);
        return out.take();
    }
    const bool hash = hashComments(lang);
    // Covers Lua as well as SQL: for both, `--` starts a comment and keywords match in any letter
    // case.
    const bool sql = lang == QLatin1String("sql") || lang == QLatin1String("lua");
    const qsizetype n = code.size();
    qsizetype i = 0;
    // Each branch moves `i` forward by at least one character, which is what ends the loop. A new
    // branch has to do the same.
    while (i < n) {
        const QChar ch = code[i];
        const QChar next = i + 1 < n ? code[i + 1] : QChar();
        if ((ch == QLatin1Char('/') && next == QLatin1Char('/')) || (hash && ch == QLatin1Char('#'))
            || (sql && ch == QLatin1Char('-') && next == QLatin1Char('-'))) {
            // The line break stays out of the comment and is added as plain text on the next turn.
            // A comment on the last line runs to the end of the code.
            qsizetype end = code.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            out.add(kComment, code.mid(i, end - i), true);
            i = end;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            out.add(kComment, code.mid(i, end - i), true);
            i = end;
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char('`')) {
            qsizetype j = i + 1;
            // Ends at the same quote mark that opened the string, or at the line break, so that an
            // unclosed quote does not colour the lines below it.
            while (j < n && code[j] != ch && code[j] != QLatin1Char('\n')) {
                // A backslash takes the next character with it, so in `"a\"b"` the inner quote
                // does not close the string.
                if (code[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            // Steps over the closing mark. A backslash at the very end can push `j` past the text:
            // for `"a\`, n is 3 and j reaches 4, and the minimum brings it back to 3.
            j = std::min(n, j + 1);
            out.add(kString, code.mid(i, j - i));
            i = j;
        } else if (ch.isDigit()) {
            qsizetype j = i;
            // Takes letters, dots and underscores too, so `0xFF`, `1.5f` and `1_000` are one
            // number each. A sign ends it: `1e-5` gives `1e`, `-` and `5`.
            while (j < n && (code[j].isLetterOrNumber() || code[j] == QLatin1Char('.') || code[j] == QLatin1Char('_')))
                ++j;
            out.add(kNumber, code.mid(i, j - i));
            i = j;
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (code[j].isLetterOrNumber() || code[j] == QLatin1Char('_')))
                ++j;
            const QString word = code.mid(i, j - i);
            // The first match decides. `if(` is a keyword rather than a call, `range` is in two
            // sets and counts as a keyword, `print(` is a built-in name, and `Foo(` is a call
            // although it starts with a capital. The word is added as written, even when its
            // lowered form matched.
            if (keywords().contains(word) || (sql && keywords().contains(word.toLower())))
                out.add(kKeyword, word);
            else if (literals().contains(word))
                out.add(kLiteral, word);
            else if (builtIns().contains(word))
                out.add(kBuiltIn, word);
            else if (j < n && code[j] == QLatin1Char('('))
                out.add(kCall, word);
            else if (word[0].isUpper())
                out.add(kType, word);
            else
                out.add(kPlain, word);
            i = j;
        } else {
            // The two halves of a character outside the basic plane come here one after the other;
            // Runs::add puts them back together.
            out.add(kPlain, QString(ch));
            ++i;
        }
    }
    return out.take();
}

} // namespace ch
