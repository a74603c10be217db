// The message composer offscreen, without a network:
//   - a key press in the input to the next frame drawn (the typed character and the caret on
//     screen), in an empty input and in one already holding 200,000 characters;
//   - the emoji-shortcode suggestions over 2,000 custom emoji and the built-in table;
//   - the mention candidates over 5,000 members, as the composer asks for them.
// The machine is shared: take the minimum and median of several runs.
//   build/bench/composer/bench_composer [rounds]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "QmlModules.h"
#include "features/common/MentionCandidates.h"
#include "shared/widgets/composer/ComposerSuggestions.h"

using namespace ch;

namespace {

// Times in milliseconds. The zeros are also what an empty set of samples gives.
struct Figures {
    double min = 0, median = 0, p99 = 0;
};

// Takes the vector by value, so sorting it leaves the caller's samples in the order they were
// measured.
Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // front() on an empty vector is undefined, and keyToFrame returns no samples at all when its
    // first wait times out.
    if (v.empty())
        return {};
    // The median is the upper of the two middle values for an even count. With 10 samples it is
    // v[5], and p99 is v[9], the largest, since 9.9 is cut to 9; the min() keeps that index inside
    // the vector.
    return {v.front(), v[v.size() / 2], v[std::min(v.size() - 1, size_t(0.99 * double(v.size())))]};
}

void print(const char* what, const Figures& f)
{
    std::printf("%-52s min %7.3f ms  median %7.3f ms  p99 %7.3f ms\n", what, f.min, f.median, f.p99);
}

// Gives one time in milliseconds for each key press, from before the press to the next
// frameSwapped signal. The input must already have the active focus, because the keys are sent to
// the window and not to the item.
std::vector<double> keyToFrame(QQuickView& view, QQuickItem* input, int rounds)
{
    std::vector<double> out;
    QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
    for (int i = 0; i < rounds; ++i) {
        // Each round starts with an empty record, so the spy does not grow over the run.
        swapped.clear();
        QElapsedTimer t;
        t.start();
        // The letters run from a to z and start over: round 26 types an a again.
        QTest::keyClick(&view, char('a' + i % 26));
        // wait() runs the event loop, in which the frame is drawn. Two seconds without a frame end
        // the run early, and the caller gets only the samples taken so far.
        if (!swapped.wait(2000))
            break;
        out.push_back(double(t.nsecsElapsed()) / 1e6);
        Q_UNUSED(input);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when the application object is constructed, so this has to be
    // set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The Controls style has to be set before any QML that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Ten rounds at least: atoi gives 0 for text that is no number, which becomes 10 here.
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 200;

    QQuickView view;
    // Makes the engine look for QML modules in the embedded resources too; it has to come before
    // setData, which resolves the imports.
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport CorvidHall.Chat\nimport CorvidHall.Composer\n"
                      "MessageComposer { width: 900; hintName: \"general\"; controller: EmojiTextEditingController {} }",
                      QUrl());
    auto* composer = qobject_cast<QQuickItem*>(component.create());
    // create() returns null when the QML did not compile or an import was not found; the component
    // then holds the reason.
    if (!composer) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // An item created from a component is in no scene until it has a visual parent; without this
    // line it would be neither drawn nor reached by keys.
    composer->setParentItem(view.contentItem());
    view.resize(900, 400);
    view.show();
    // A window that is not exposed draws no frames, so there would be nothing to time.
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    auto* input = composer->property("input").value<QQuickItem*>();
    input->forceActiveFocus();
    // Lets the first frames and the focus change pass before the timing starts.
    QTest::qWait(200);

    print("key press to frame, short text", figures(keyToFrame(view, input, rounds)));
    QString longText;
    // Whole sentences are added, so the text ends at or a little above 200,000 characters.
    while (longText.size() < 200'000)
        longText += QStringLiteral("A paragraph of pasted text that goes on and on for a while.\n");
    // Inserts at position 0, in front of the letters typed by the first measurement, which stay in
    // the input.
    QMetaObject::invokeMethod(input, "insert", Q_ARG(int, 0), Q_ARG(QString, longText));
    QTest::qWait(500);
    print("key press to frame, 200,000 characters in the input", figures(keyToFrame(view, input, rounds)));

    QList<CustomEmoji> emoji;
    // Spreads the emoji over seven server ids. Every 37th is named like emote_wave_37 and the
    // others like emote_party_1; every 13th is still processing.
    for (int i = 0; i < 2000; ++i)
        emoji.append(CustomEmoji(QStringLiteral("e%1").arg(i), QStringLiteral("s%1").arg(i % 7),
                                 QStringLiteral("emote_%1_%2").arg(i % 37 ? "party" : "wave").arg(i), false, {}, {},
                                 i % 13 ? QStringLiteral("ready") : QStringLiteral("processing"), std::nullopt, std::nullopt));
    ComposerSuggestions suggestions;
    // Set once outside the timed part, so the figures cover the lookups only.
    suggestions.setEmojiList(emoji);
    std::vector<double> emojiTimes;
    const QString typed = QStringLiteral("hello there :wave_19");
    for (int i = 0; i < rounds * 5; ++i) {
        QElapsedTimer t;
        t.start();
        // Plays the typing of the shortcode: 13 characters end at the colon and 20 take in all of
        // :wave_19. With i = 3 the text is "hello there :wav" and the cursor, at 16, stands at its
        // end.
        suggestions.updateEmoji(typed.left(13 + i % 8), int(13 + i % 8));
        emojiTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    print("emoji suggestions, 2,000 custom emoji", figures(emojiTimes));

    QList<Member> members;
    for (int i = 0; i < 5000; ++i)
        members.append(Member::fromJson(QJsonObject{{"user_id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                                                    {"server_id", "s"},
                                                    {"display_name", QStringLiteral("Member %1 Corvid").arg(i)},
                                                    {"global_handle", QStringLiteral("member%1").arg(i)},
                                                    {"role_ids", QJsonArray{}},
                                                    {"joined_at", "2026-01-01T00:00:00Z"}}));
    std::vector<double> mentionTimes;
    // From an empty query, over beginnings shared by all the names apart from case, to text found
    // in one display name and text found in none. The figures mix all five, so the median alone
    // does not describe the slowest query.
    const QStringList queries{QString(), QStringLiteral("m"), QStringLiteral("mem"), QStringLiteral("member 4999"),
                              QStringLiteral("nobody")};
    for (int i = 0; i < rounds * 2; ++i) {
        QElapsedTimer t;
        t.start();
        const QList<MentionCandidate> found =
            serverMentionCandidates(QStringLiteral("s"), {}, members, QStringLiteral("me"), std::nullopt, false,
                                    queries[i % queries.size()]);
        mentionTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        // More candidates than members would mean a wrong result, reported by an exit code of its
        // own.
        if (found.size() > 5000)
            return 2;
    }
    print("mention candidates, 5,000 members", figures(mentionTimes));
    return 0;
}
