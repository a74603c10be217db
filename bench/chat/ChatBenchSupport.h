#pragma once

// What the chat list benchmarks share: the mixed messages they show, putting a list in a window
// offscreen, waiting for a drawn frame, percentiles and the process's processor time.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <vector>

#include "models/Message.h"

namespace chbench {

// An item made from `component` with `properties`, filling the view (which owns nothing of it).
inline QQuickItem* placeItem(QQmlComponent& component, const QVariantMap& properties, QQuickView& view)
{
    auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!item)
        qFatal("%s", qPrintable(component.errorString()));
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(view.size()));
    return item;
}

// Shows the view and waits until it is on screen.
inline void showView(QQuickView& view)
{
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("no window");
}

inline double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Processor time of the whole process (the renderer's threads included): on a machine shared
// with other work the wall clock also counts the time others held the cores.
inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Asks the window for a frame and waits until it is drawn.
inline bool frame(QQuickWindow* window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(2000);
}

// Message i of a conversation of mixed content: plain words, markup with a link and a
// shortcode, a mention with emoji and a spoiler, a code block, a long paragraph, a lone emoji;
// every seventh a reply, every eleventh with a file. Authors change every third message and
// messages are 40 s apart, so groups form and end. This is its wire form, as the service sends it.
inline QJsonObject mixedMessageJson(int i, const QDateTime& start, const QString& channelId = QStringLiteral("c"))
{
    static const char* texts[] = {
        "Plain words about the weather today, nothing special at all.",
        "**Bold** and *italic* with `code` and a link https://example.org/path?q=1 :smile:",
        "Hey @00000000-0000-4000-8000-000000000002 look at this \U0001F525\U0001F389 ||spoiler text||",
        "```py\ndef perch(bird):\n    return bird + ' sits'\n```",
        "A longer message that wraps over several lines in the list, because people do write paragraphs "
        "now and then, with ~~mistakes~~ and __emphasis__ and a shortcode :tada: in the middle of it all.",
        "\U0001F44D"};
    const QString idPrefix = QStringLiteral("m");
    QJsonObject o{{"message_id", idPrefix + QString::number(i)},
                  {"channel_id", channelId},
                  {"author_id", QStringLiteral("u%1").arg(i / 3 % 4)},
                  {"content", QString::fromUtf8(texts[i % 6])},
                  {"created_at", start.addSecs(qint64(i) * 40).toString(Qt::ISODate)}};
    if (i % 7 == 3)
        o.insert("reply_to_id", idPrefix + QString::number(i - 2));
    if (i % 11 == 5)
        o.insert("attachments", QJsonArray{QJsonObject{{"attachment_id", QStringLiteral("a%1").arg(i)},
                                                      {"filename", "report.pdf"},
                                                      {"content_type", "application/pdf"},
                                                      {"size_bytes", 48213},
                                                      {"status", "ready"},
                                                      {"created_at", start.toString(Qt::ISODate)}}});
    return o;
}

inline ch::Message mixedMessage(int i, const QDateTime& start)
{
    return ch::Message::fromJson(mixedMessageJson(i, start));
}

} // namespace chbench
