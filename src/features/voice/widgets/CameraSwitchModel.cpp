/*
 * Offers a camera switch and carries out its two actions, listing the cameras and moving to one.
 * The shown flag follows the camera count provider, while the listing and the switch run as
 * detached coroutines, so pick and choose return without a result. A listing answers through the
 * model's signal; a switch stores its device as the preference, which the next listing marks.
 */
#include "features/voice/widgets/CameraSwitchModel.h"

#include "core/state/DetachedTask.h"
#include "features/voice/VoiceLog.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionView.h"
#include "features/voice/settings/VoicePreferences.h"

#include <QVariantMap>

namespace ch {

namespace {

// A free function holding a guarded pointer, since the model may be destroyed while the coroutine
// is suspended.
QCoro::Task<void> listCameras(ProviderContainer* c, QPointer<CameraSwitchModel> model)
{
    QList<media::MediaDevice> devices;
    try {
        devices = co_await c->read(voiceNotifierProvider.notifier()).availableCameras();
    } catch (const std::exception& e) {
        qCInfo(lcVoiceSession) << "[voice] camera list failed:" << e.what();
        co_return;
    }
    if (!model)
        co_return;
    // Read after the await, so a choice made while the listing ran counts. With no stored
    // preference the comparison below marks no camera.
    const std::optional<QString> preferred = c->read(cameraDevicePrefsProvider);
    QVariantList list;
    for (const media::MediaDevice& d : devices)
        if (!d.id.isEmpty())
            list.append(QVariantMap{{QStringLiteral("deviceId"), d.id},
                                    {QStringLiteral("label"), d.label},
                                    {QStringLiteral("preferred"), d.id == preferred}});
    if (!list.isEmpty())
        emit model->cameras(list);
}

// Takes the id by value: the coroutine frame needs its own copy, as the reference given to choose
// may be gone once this resumes.
QCoro::Task<void> switchTo(ProviderContainer* c, QString deviceId)
{
    try {
        co_await c->read(voiceNotifierProvider.notifier()).switchCamera(deviceId);
    } catch (const std::exception& e) {
        qCInfo(lcVoiceSession) << "[voice] camera switch failed:" << e.what();
    }
    // Outside the try block, so a switch that threw still stores the choice.
    c->read(cameraDevicePrefsProvider.notifier()).set(deviceId);
}

} // namespace

CameraSwitchModel::CameraSwitchModel(QObject* parent) : CameraSwitchModel(ProviderContainer::app(), parent) {}

CameraSwitchModel::CameraSwitchModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container)
{
    subs_.push_back(container.listen(serverCameraCountProvider, [this](const auto*, const auto&) { refresh(); }));
    // Sets the first value here; the listener covers later changes.
    refresh();
}

void CameraSwitchModel::refresh()
{
    // Loading or failed counts as none.
    const bool shown = container_->read(serverCameraCountProvider).valueOr(0) >= 2;
    if (shown == shown_)
        return;
    // Stored before the signal, so a slot that reads shown() sees the new value.
    shown_ = shown;
    emit shownChanged();
}

void CameraSwitchModel::pick()
{
    startDetached(listCameras(container_, QPointer<CameraSwitchModel>(this)));
}

void CameraSwitchModel::choose(const QString& deviceId)
{
    startDetached(switchTo(container_, deviceId));
}

} // namespace ch
