// Gateway frame reading: frames per second through parseGatewayFrame for a realistic mix (message
// creates with attachments and mentions, typing, presence) against bare QJsonDocument parsing of
// the same frames (goal: at least half its rate), median of the rounds; exits non-zero on a miss
// or an unreadable frame. Built with the project, never run by the tests:
//   build/bench/gateway/bench_gateway_parse [rounds]

#include "core/websocket/GatewayEvent.h"

#include "../SideBySide.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;

namespace {

// Writes no whitespace between the tokens, so the frame sizes count only the data itself.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The heavy frame of the mix, with two attachments, three mentions and nested objects. The dash in
// the content is not ASCII, so the readers also meet multi-byte UTF-8. For n = 42 the message id
// ends in 000000000042 and the attachments are att-42-0 and att-42-1.
QByteArray messageCreate(int n)
{
    QJsonArray attachments;
    for (int a = 0; a < 2; ++a) {
        attachments.append(QJsonObject{{"id", QStringLiteral("att-%1-%2").arg(n).arg(a)},
                                       {"filename", QStringLiteral("photo-%1.jpg").arg(a)},
                                       {"content_type", "image/jpeg"},
                                       {"size_bytes", 284113 + a},
                                       {"width", 1920},
                                       {"height", 1080},
                                       {"thumbnail_key", QStringLiteral("thumbs/%1/%2.webp").arg(n).arg(a)},
                                       {"status", "ready"}});
    }
    QJsonArray mentions;
    for (int m = 0; m < 3; ++m)
        mentions.append(QJsonObject{{"user_id", QStringLiteral("user-%1").arg(m)}, {"display_name", QStringLiteral("Corvid %1").arg(m)}});
    const QJsonObject data{
        {"message_id", QStringLiteral("01HZX%1").arg(n, 12, 10, QLatin1Char('0'))},
        {"channel_id", "4c1f6e2a-7d3b-4a8e-9f10-2b3c4d5e6f70"},
        {"server_id", "9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d"},
        {"author_id", "user-7"},
        {"author_name", "Magpie"},
        {"content", "Look at these two shots from this morning, @Corvid 0 @Corvid 1 @Corvid 2 — the light was unreal"},
        {"created_at", "2024-05-01T08:15:42.123456Z"},
        {"type", "user"},
        {"attachments", attachments},
        {"mentions", mentions},
        {"reactions", QJsonArray{}},
    };
    // The envelope shared by all three kinds of frame: the event name, the sequence number and the
    // data.
    return compact(QJsonObject{{"t", "MESSAGE_CREATE"}, {"s", n}, {"d", data}});
}

QByteArray typing(int n)
{
    return compact(QJsonObject{{"t", "TYPING_START"}, {"s", n},
                               {"d", QJsonObject{{"channel_id", "4c1f6e2a-7d3b-4a8e-9f10-2b3c4d5e6f70"}, {"user_id", "user-3"}}}});
}

QByteArray presence(int n)
{
    // Only numbers ending in 8 or 9 reach this builder, so n % 50 gives ten different users, from
    // user-8 to user-49.
    return compact(QJsonObject{{"t", "PRESENCE_UPDATE"}, {"s", n},
                               {"d", QJsonObject{{"user_id", QStringLiteral("user-%1").arg(n % 50)}, {"status", "idle"}, {"status_message", ""}}}});
}

// Sorts its own copy. The vector must not be empty, which the minimum of one round ensures; with
// seven rounds the result is values[3].
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    // Half message creates, three tenths typing, two tenths presence.
    std::vector<QByteArray> frames;
    std::size_t bytes = 0;
    for (int n = 0; n < 20000; ++n) {
        const int kind = n % 10;
        // The last digit of n picks the kind: 0 to 4, 5 to 7, and 8 or 9. Of the 20,000 frames
        // that makes 10,000 message creates, 6,000 typing and 4,000 presence, interleaved rather
        // than in blocks.
        frames.push_back(kind < 5 ? messageCreate(n) : kind < 8 ? typing(n) : presence(n));
        bytes += frames.back().size();
    }
    // Decoded ahead of the timing, so the text runs measure the parser without this conversion.
    std::vector<QString> texts;
    for (const QByteArray& frame : frames)
        texts.push_back(QString::fromUtf8(frame));

    // These hold rates in frames per second, so a higher value is better.
    std::vector<double> parser, parserText, bare;
    int failures = 0;
    // All three readers run in every round, so a change in the machine's load tends to touch them
    // alike and disturbs their ratio less.
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Failures add up over both forms and all rounds: one frame that neither form can read
        // counts 14 times in seven rounds.
        for (const QByteArray& frame : frames)
            failures += parseGatewayFrame(frame).ok() ? 0 : 1;
        // Nanoseconds become seconds first: 20,000 frames in 0.1 s are 200,000 frames per second.
        parser.push_back(frames.size() / (timer.nsecsElapsed() / 1e9));

        timer.restart();
        for (const QString& text : texts)
            failures += parseGatewayFrame(text).ok() ? 0 : 1;
        parserText.push_back(texts.size() / (timer.nsecsElapsed() / 1e9));

        timer.restart();
        // Uses the parsed result, so the work cannot be dropped. Every frame has the three keys t,
        // s and d, which makes 60,000 per round; a sum of zero means nothing was parsed, and the
        // comparison would be void.
        qsizetype keys = 0;
        for (const QByteArray& frame : frames)
            keys += QJsonDocument::fromJson(frame).object().size();
        bare.push_back(frames.size() / (timer.nsecsElapsed() / 1e9));
        if (keys == 0)
            return 1;
    }
    const double p = median(parser), pt = median(parserText), b = median(bare);
    std::printf("frames: %zu (%.0f bytes on average), rounds: %d, unreadable: %d\n", frames.size(),
                double(bytes) / frames.size(), rounds, failures);
    std::printf("parseGatewayFrame (UTF-8 bytes): %10.0f frames/s\n", p);
    std::printf("parseGatewayFrame (text frame):  %10.0f frames/s\n", pt);
    std::printf("bare QJsonDocument:              %10.0f frames/s\n", b);
    std::printf("load %s\n", chbench::loadAverages().c_str());
    chbench::Goals goals;
    // Only the reading from bytes is held to the goal; the text form is just printed. At 300,000
    // frames/s against 500,000 the ratio is 0.6, which meets it.
    goals.atLeast("parser / bare QJsonDocument (frames/s)", p / b, 0.5);
    goals.atMost("unreadable frames", failures, 0);
    return goals.exitCode();
}
