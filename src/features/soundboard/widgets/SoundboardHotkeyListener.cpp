/*
 * Connects the stored shortcuts of one server to the hotkey service and turns a pressed index into
 * a sound or combo. start() subscribes once to presses and to the stamp, then reload() fills
 * entries_ and hands over the bindings. A press carries only an index, so entries_ and the
 * registered bindings must keep the same order.
 */
#include "features/soundboard/widgets/SoundboardHotkeyListener.h"

#include "core/input/Hotkeys.h"
#include "core/state/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "features/soundboard/SoundboardProviders.h"

namespace ch {

SoundboardHotkeyListener::SoundboardHotkeyListener(QObject* parent)
    : QObject(parent), container_(&ProviderContainer::app())
{
}

SoundboardHotkeyListener::SoundboardHotkeyListener(ProviderContainer& container, std::shared_ptr<HotkeyService> hotkeys,
                                                   QObject* parent)
    : QObject(parent), container_(&container), hotkeys_(std::move(hotkeys))
{
    // With the service passed in there is nothing to wait for; an object made by QML starts in
    // componentComplete, once its initial properties are set.
    start();
}

SoundboardHotkeyListener::~SoundboardHotkeyListener()
{
    // The subscriptions end first, so neither callback can run on a half-destroyed object. The
    // shortcuts are cleared only if this listener had started.
    presses_.cancel();
    stamp_.cancel();
    if (hotkeys_ && started_)
        hotkeys_->setShortcuts({});
}

void SoundboardHotkeyListener::componentComplete()
{
    if (!hotkeys_)
        hotkeys_ = container_->read(hotkeyServiceProvider);
    start();
}

void SoundboardHotkeyListener::start()
{
    if (started_)
        return;
    started_ = true;
    presses_ = hotkeys_->shortcutPresses().listen([this](int index) { play(index); });
    stamp_ = container_->listen(soundboardHotkeyStampProvider, [this](const qint64*, const qint64&) { reload(); });
    reload();
}

void SoundboardHotkeyListener::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    emit serverIdChanged();
    // Before start() there may be no service yet; start() loads the list itself.
    if (started_)
        reload();
}

void SoundboardHotkeyListener::setChannelId(const QString& id)
{
    if (id == channelId_)
        return;
    channelId_ = id;
    emit channelIdChanged();
}

void SoundboardHotkeyListener::reload()
{
    if (serverId_.isEmpty())
        return;
    entries_ = SoundboardHotkeyStore(*container_->read(preferenceStoreProvider)).load(serverId_);
    std::vector<HotkeyBinding> bindings;
    bindings.reserve(size_t(entries_.size()));
    for (const SoundboardHotkeyEntry& e : std::as_const(entries_))
        bindings.push_back(e.binding);
    hotkeys_->setShortcuts(std::move(bindings));
    emit loaded();
}

void SoundboardHotkeyListener::play(int index)
{
    // Covers an index outside the current list as well as a missing server or channel.
    if (index < 0 || index >= entries_.size() || serverId_.isEmpty() || channelId_.isEmpty())
        return;
    const SoundboardHotkeyEntry& e = entries_[index];
    SoundboardNotifier& store = container_->read(soundboardNotifierProvider.notifier());
    if (e.soundId)
        startDetached(store.playSound(serverId_, channelId_, *e.soundId));
    else if (e.comboId)
        startDetached(store.playCombo(serverId_, channelId_, *e.comboId));
}

} // namespace ch
