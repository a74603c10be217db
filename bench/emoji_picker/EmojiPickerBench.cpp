// Min and median over the rounds of: parsing the embedded emoji data, a catalogue search for a
// short and a longer query, and the crops of a 4000 × 3000 photo to the 512 px JPEG result and
// the 64 px PNG preview.

#include "shared/widgets/EmojiCatalogue.h"
#include "shared/widgets/ImageCropper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace ch;

namespace {

// Times each call of work separately. At least one round is needed, as front() is read without a
// check; main ensures it.
void measure(const char* what, int rounds, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 20 rounds the median is ms[10], the upper of the two middle values.
    std::printf("%-40s min %8.3f ms   median %8.3f ms\n", what, ms.front(), ms[ms.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QFile file(QStringLiteral(":/corvidhall/emoji/emoji-test.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no embedded emoji data\n");
        return 1;
    }
    // Read once before the timing, so only the parsing is measured.
    const QByteArray data = file.readAll();
    // Adds up the size of every result and is printed at the end, so the measured work has a
    // visible effect and cannot be optimised away.
    std::size_t sink = 0;
    measure("parse the catalogue", rounds, [&] { sink += EmojiCatalogue::parse(data).emoji().size(); });
    // Fetched ahead of the searches, so that whatever the first instance() call costs is not
    // counted in them.
    const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
    measure("search \"a\"", rounds, [&] { sink += catalogue.search(QStringLiteral("a")).size(); });
    measure("search \"smiling face\"", rounds, [&] { sink += catalogue.search(QStringLiteral("smiling face")).size(); });

    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    // Painting has to be finished before the image is read by the crops.
    painter.end();
    // The middle square of the photo at full height: 500 pixels are left out on either side, as
    // 500 + 3000 + 500 = 4000.
    const QRect square(500, 0, 3000, 3000);
    measure("crop 4000x3000 -> 512 JPEG", rounds, [&] { sink += ImageCropper::cropImage(photo, square, 512, false).size(); });
    measure("crop 4000x3000 -> 64 PNG preview", rounds, [&] { sink += ImageCropper::cropImage(photo, square, 64, true).size(); });
    std::printf("(checksum %zu)\n", sink);
    return 0;
}
