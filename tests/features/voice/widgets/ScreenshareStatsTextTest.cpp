/*
 * Pins the texts shown for screenshare statistics and the bitrate computed for them. The label
 * tests feed codec names through tables, while the bitrate and sender row tests call the functions
 * directly. The sender rows are checked twice on one stats object, first almost empty and then
 * largely filled, so both the placeholders and the formats are covered.
 */
#include "features/voice/widgets/ScreenshareStatsText.h"

#include <QTest>

using namespace ch;

class ScreenshareStatsTextTest : public QObject {
    Q_OBJECT
private slots:
    void encoderLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("software") << "OpenH264" << "OpenH264 (SW)";
        QTest::newRow("hardware") << "NVENC" << "NVENC (HW)";
        // The name carries a software and a hardware marker, so the order in which the two lists
        // are tried decides the label.
        QTest::newRow("both lists: hardware first") << "ExternalEncoder (libvpx)" << "ExternalEncoder (libvpx) (HW)";
        QTest::newRow("neither") << "MysteryCoder" << "MysteryCoder";
        QTest::newRow("empty") << "" << "—";
    }
    void encoderLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(screenshareEncoderLabel(name), label);
    }

    void decoderLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        // The decoder label replaces the name, whereas the encoder label keeps it and appends the
        // kind.
        QTest::newRow("D3D11 is hardware") << "D3D11VideoDecoder" << "HW";
        QTest::newRow("libvpx is software") << "libvpx" << "SW (CPU)";
        // Unlike the encoder label, the markers are case-sensitive.
        QTest::newRow("no marker") << "FFmpeg" << "FFmpeg";
    }
    void decoderLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(screenshareDecoderLabel(name), label);
        QCOMPARE(screenshareDecoderLabel(std::nullopt), QStringLiteral("—"));
    }

    // The arguments are the earlier byte count, the elapsed milliseconds and the present byte
    // count. The call needs ch:: because this method hides the function of the same name.
    void receivedBitrate()
    {
        QCOMPARE(ch::receivedBitrate(1000, 1000, 251000), 2000000); // 250,000 bytes in 1 s
        QCOMPARE(ch::receivedBitrate(5000, 1000, 5000), 0);         // no growth
        QCOMPARE(ch::receivedBitrate(0, 0, 5000), 0);               // no time passed
        QCOMPARE(ch::receivedBitrate(0, 3, 1), 2667);               // 2666.67 rounded
    }

    void senderRows()
    {
        media::ScreenshareDebugStats s;
        // Nothing known but the bitrate: dashes, "?" for the picture's sides, zero counts, "none".
        s.sentBitrate = 2'499'500;
        QStringList values;
        for (const auto& row : screenshareSenderRows(s))
            values << row.second;
        QCOMPARE(values, (QStringList{"—", "—", "—", "?×?", "—", "—", "2500 kbps", "—", "—", "—", "—", "—", "0 / 0 / 0", "none"}));

        // sentBitrate keeps its value from above, so 2,499,500 must again round up to 2500 kbps.
        s.targetWidth = 1920;
        s.targetHeight = 1080;
        s.scaleDownBy = 1.5;
        s.frameWidth = 1280;
        // Only the part after the slash is shown.
        s.codecMime = QStringLiteral("video/VP8");
        s.encoderImplementation = QStringLiteral("libvpx");
        // Rounds down to 3000 kbps, the counterpart to the sent bitrate that rounds up.
        s.availableOutgoingBitrate = 3'000'499;
        s.encodingMaxBitrate = 2'500'000;
        s.frameRate = 29.96;
        s.roundTripMs = 12.5;
        s.jitterMs = 3.26;
        s.nackCount = 4;
        s.qualityLimitationReason = QStringLiteral("bandwidth");
        values.clear();
        QStringList labels;
        for (const auto& row : screenshareSenderRows(s)) {
            labels << row.first;
            values << row.second;
        }
        QCOMPARE(labels.size(), 14);
        QCOMPARE(labels.front(), QStringLiteral("Source"));
        // Half-known pairs keep their known side: a width without a height gives "1280×?", a
        // maximum without a target "— / 2500 kbps".
        QCOMPARE(values, (QStringList{"—", "1920×1080", "1.50×", "1280×?", "VP8", "libvpx (SW)", "2500 kbps", "3000 kbps",
                                      "— / 2500 kbps", "30.0", "13 ms", "3.3 ms", "4 / 0 / 0", "bandwidth"}));
    }
};

QTEST_GUILESS_MAIN(ScreenshareStatsTextTest)
#include "ScreenshareStatsTextTest.moc"
