// Uploading a 24 MiB file through the whole attachment pipeline (reading the file, asking for a
// slot, the PUT) on loopback, against a bare PUT of the same bytes to a fresh slot, the local
// service on a thread of its own so that its receiving does not weigh on the client's side.
// The pipeline reads the file once, in pieces as the network takes them, and pays the slot and
// confirmation round trips that the bare PUT does not; 15 rounds by default, as single rounds
// spread widely on a busy machine.
// Goal: the pipeline's rate at least 0.9 of the bare PUT's (medians); exits non-zero on a miss or
// when an upload fails.
//   build/bench/upload/bench_upload [rounds]

#include "../EventLoopWait.h"
#include "../ServiceThread.h"
#include "../SideBySide.h"

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "features/common/AttachmentUploadPipeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

using namespace ch;

namespace {

class TokenSession final : public AuthSession {
public:
    QString token;
    QString accessToken() const override { return token; }
    QString authStateName() const override { return QStringLiteral("AuthAuthenticated"); }
    QCoro::Task<QString> refreshToken() override { co_return token; }
    QCoro::Task<void> logout() override { co_return; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    chbench::ServiceThread service;
    QString globalUrl, csUrl, channelId;
    auto session = std::make_shared<TokenSession>();
    bool started = false;
    service.with([&](devservice::DevService& s) {
        s.world().seedDemo();
        if (!(started = s.start(0)))
            return;
        const devservice::User* demo = s.world().userByEmail(QStringLiteral("demo@corvidhall.test"));
        const devservice::CommunityServer& commons = s.world().servers().front();
        session->token = s.control().issueTokens(demo->userId).accessToken;
        globalUrl = s.globalUrl();
        csUrl = s.csUrl(commons.serverId);
        channelId = commons.channels.front().channelId;
    });
    if (!started) {
        std::printf("upload: the local service did not start\n");
        return 1;
    }
    ProviderContainer container(std::vector<Override>{overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
    ProviderContainer* held = &container;
    auto api = std::make_shared<RealApiClient>(container, [held] { return activeCsBaseUrl(*held); }, globalUrl);
    container.read(selectedCsUrlProvider.notifier()).select(csUrl);
    std::shared_ptr<AttachmentApi> attachments(api->attachments());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("payload.bin"));
    const qint64 size = 24 * 1024 * 1024; // within the service's 25 MiB limit
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(size, 'u')) != size) {
            std::printf("upload: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    int failed = 0;
    // One upload through the pipeline, from the file's path to the stored attachment.
    const auto pipeline = [&] {
        AttachmentUploadPipeline notifier(attachments, false, channelId, std::nullopt);
        (void)chbench::await(notifier.addFiles({path}));
        chbench::waitFor([&] { return !notifier.items().isEmpty() && notifier.items().first().status() != PendingStatus::uploading; });
        if (notifier.items().isEmpty() || (notifier.items().first().status() != PendingStatus::scanning
                                           && notifier.items().first().status() != PendingStatus::available))
            ++failed;
    };
    // The bare PUT: the slot is asked for and the file read outside the timed part.
    std::optional<InitUploadResult> slot;
    QByteArray bytes;
    const auto prepareBare = [&] {
        slot = chbench::await(attachments->initUpload(channelId, QStringLiteral("bare.bin"), QStringLiteral("application/octet-stream"), size));
        QFile f(path);
        bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto bare = [&] {
        if (!slot || bytes.size() != size) {
            ++failed;
            return;
        }
        if (!chbench::await(attachments->putPresigned(slot->uploadUrl, bytes, QStringLiteral("application/octet-stream"))))
            ++failed;
        slot.reset();
    };

    // Not SideBySide: the bare side's slot is made between the timed parts.
    std::vector<double> pipelineMs, bareMs;
    const std::string loadBefore = chbench::loadAverages();
    for (int r = -1; r < rounds; ++r) { // round -1 warms the connections and is not kept
        QElapsedTimer t;
        t.start();
        pipeline();
        const double p = double(t.nsecsElapsed()) / 1e6;
        prepareBare();
        t.restart();
        bare();
        const double b = double(t.nsecsElapsed()) / 1e6;
        bytes.clear();
        if (r >= 0) {
            pipelineMs.push_back(p);
            bareMs.push_back(b);
        }
    }
    const double mb = double(size) / 1e6;
    std::printf("upload 24 MiB on loopback: %d rounds, load %s -> %s\n", rounds, loadBefore.c_str(), chbench::loadAverages().c_str());
    std::printf("  %-44s min %9.1f ms   median %9.1f ms   (%.0f MB/s at the median)\n", "pipeline (read, slot, PUT)",
                chbench::minOf(pipelineMs), chbench::medianOf(pipelineMs), mb / chbench::medianOf(pipelineMs) * 1e3);
    std::printf("  %-44s min %9.1f ms   median %9.1f ms   (%.0f MB/s at the median)\n", "bare PUT", chbench::minOf(bareMs),
                chbench::medianOf(bareMs), mb / chbench::medianOf(bareMs) * 1e3);
    chbench::Goals goals;
    goals.atLeast("pipeline rate / bare PUT rate", chbench::medianOf(bareMs) / chbench::medianOf(pipelineMs), 0.9);
    goals.atMost("failed uploads", failed, 0);
    return goals.exitCode();
}
