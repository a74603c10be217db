/*
 * Runs one keychain request as a QtKeychain job: the request picks the job type, and the job's
 * finished signal turns its result into an outcome for the caller's callback. The entry point has
 * C linkage, so its exported name is not mangled.
 */
#include "core/storage/KeychainModule.h"

#include <QtGlobal>
#include <qt6keychain/keychain.h>

namespace {

QKeychain::Job* makeJob(const ch::KeychainRequest& request)
{
    switch (request.operation) {
    case ch::KeychainOperation::Read:
        return new QKeychain::ReadPasswordJob(request.service);
    case ch::KeychainOperation::Write: {
        auto* job = new QKeychain::WritePasswordJob(request.service);
        job->setTextData(request.value);
        return job;
    }
    case ch::KeychainOperation::Remove:
        break;
    }
    return new QKeychain::DeletePasswordJob(request.service);
}

} // namespace

extern "C" Q_DECL_EXPORT void corvidhall_keychain_start(const ch::KeychainRequest& request,
                                                        std::function<void(const ch::KeychainOutcome&)> done)
{
    QKeychain::Job* job = makeJob(request);
    job->setKey(request.key);
    // The finished handler still reads the job and then deletes it itself, so the job must not
    // delete itself as well.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        ch::KeychainOutcome outcome;
        if (finished->error() == QKeychain::EntryNotFound)
            outcome.status = ch::KeychainOutcome::Status::NotFound;
        else if (finished->error() != QKeychain::NoError)
            outcome.status = ch::KeychainOutcome::Status::Failed;
        outcome.errorString = finished->errorString();
        // Only a read job carries text; for a write or a removal the cast gives null and the
        // outcome's text is left alone.
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
            outcome.text = read->textData();
        finished->deleteLater();
        done(outcome);
    });
    job->start();
}
