/*
 * Backs the overlay settings panel: getters read the providers afresh, setters pass the value to
 * the notifier that owns it, and the change comes back as one changed() signal. It keeps no copy
 * of the settings. It can also draw sample speakers on the overlay that calls use, so ending a
 * preview goes through releaseOverlay(), which decides whether a call still needs that overlay.
 * showPreview() and hidePreview() keep previewShown_ in step, and both refreshPreview() and the
 * destructor depend on it.
 */
#include "features/voice/overlay/OverlaySettingsPanelModel.h"

#include "core/overlay/GameOverlay.h"
#include "core/overlay/ProcessGameOverlay.h"
#include "core/state/DetachedTask.h"
#include "features/voice/overlay/GameOverlayBinding.h"
#include "features/voice/overlay/GameOverlayConfigNotifier.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <algorithm>
#include <cmath>

namespace ch {

OverlaySettingsPanelModel::OverlaySettingsPanelModel(QObject* parent)
    : OverlaySettingsPanelModel(ProviderContainer::app(), parent)
{
}

OverlaySettingsPanelModel::OverlaySettingsPanelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), overlay_(container.read(gameOverlayProvider))
{
    // One signal serves all the properties, so whoever listens reads them all again, whichever
    // provider changed.
    auto changedFn = [this](const auto*, const auto&) { emit changed(); };
    subs_.push_back(container.listen(voiceSettingsProvider, changedFn));
    subs_.push_back(container.listen(overlayCapabilityProvider, changedFn));
    subs_.push_back(container.listen(gameOverlayConfigProvider, [this](const GameOverlayConfig*, const GameOverlayConfig&) {
        emit changed();
        refreshPreview();
    }));
}

// Clears the flag for a showPreview() still waiting, then gives the overlay back if the samples
// are on it.
OverlaySettingsPanelModel::~OverlaySettingsPanelModel()
{
    *alive_ = false;
    if (!previewShown_)
        return;
    // An exception that left a destructor would end the program, so a failing read from the
    // container stops here.
    try {
        releaseOverlay();
    } catch (...) {
        // The container is going away; the overlay ends with it.
    }
}

QList<OverlaySpeaker> OverlaySettingsPanelModel::previewSpeakers()
{
    static const char* const names[] = {"Ava", "Ben", "Cleo", "Deniz", "Erik", "Fay", "Gus", "Hana", "Ivo", "Juno", "Kai", "Lux"};
    static const OverlayEntryState states[] = {OverlayEntryState::speaking, OverlayEntryState::silent, OverlayEntryState::recent};
    QList<OverlaySpeaker> list;
    // The states repeat in threes, giving four speakers of each kind: index 4 is "Erik" with 4 % 3
    // = 1, so silent.
    for (int i = 0; i < 12; ++i)
        list.append({QStringLiteral("preview-%1").arg(i), QString::fromLatin1(names[i]), std::nullopt, states[i % 3]});
    return list;
}

namespace {
const GameOverlayConfig& configOf(ProviderContainer& c) { return c.read(gameOverlayConfigProvider); }
GameOverlayConfigNotifier& configNotifier(ProviderContainer& c) { return c.read(gameOverlayConfigProvider.notifier()); }
} // namespace

bool OverlaySettingsPanelModel::supported() const { return container_->read(overlayCapabilityProvider).supported; }
bool OverlaySettingsPanelModel::overlayEnabled() const { return container_->read(voiceSettingsProvider).gameOverlayEnabled; }
QString OverlaySettingsPanelModel::variant() const { return overlayVariantName(configOf(*container_).variant); }
QString OverlaySettingsPanelModel::overlayStyle() const { return overlayStyleName(configOf(*container_).style); }
QString OverlaySettingsPanelModel::stackDirection() const
{
    return overlayStackDirectionName(configOf(*container_).stackDirection);
}
int OverlaySettingsPanelModel::recentWindow() const { return configOf(*container_).recentWindowSecs; }
double OverlaySettingsPanelModel::fontScale() const { return configOf(*container_).fontScale; }
double OverlaySettingsPanelModel::avatarScale() const { return configOf(*container_).avatarScale; }
int OverlaySettingsPanelModel::maxVisible() const { return configOf(*container_).maxVisible; }
double OverlaySettingsPanelModel::posLeft() const { return configOf(*container_).posLeft; }
double OverlaySettingsPanelModel::posTop() const { return configOf(*container_).posTop; }
// A report of no monitors counts as one, which also keeps the upper bound in shownMonitor() from
// falling below 0, as std::clamp requires.
int OverlaySettingsPanelModel::monitorCount() const { return std::max(1, container_->read(overlayCapabilityProvider).monitorCount); }
// Limits only what the panel shows: a stored monitor 3 on a system with two appears as 1, and the
// stored value stays 3.
int OverlaySettingsPanelModel::shownMonitor() const { return std::clamp(configOf(*container_).monitor, 0, monitorCount() - 1); }

void OverlaySettingsPanelModel::setOverlayEnabled(bool on)
{
    container_->read(voiceSettingsProvider.notifier()).setGameOverlayEnabled(on);
}

// A name that matches no variant changes nothing and saves nothing. The next two setters treat
// their names the same way.
void OverlaySettingsPanelModel::setVariant(const QString& name)
{
    if (auto v = overlayVariantFromName(name))
        configNotifier(*container_).setVariant(*v);
}

void OverlaySettingsPanelModel::setOverlayStyle(const QString& name)
{
    if (auto s = overlayStyleFromName(name))
        configNotifier(*container_).setStyle(*s);
}

void OverlaySettingsPanelModel::setStackDirection(const QString& name)
{
    if (auto d = overlayStackDirectionFromName(name))
        configNotifier(*container_).setStackDirection(*d);
}

void OverlaySettingsPanelModel::setRecentWindow(int seconds) { configNotifier(*container_).setRecentWindow(seconds); }
void OverlaySettingsPanelModel::setFontScale(double scale) { configNotifier(*container_).setFontScale(scale); }
void OverlaySettingsPanelModel::setAvatarScale(double scale) { configNotifier(*container_).setAvatarScale(scale); }
void OverlaySettingsPanelModel::setMaxVisible(double count)
{
    // Takes a fraction and rounds it, so 3.6 becomes 4. NaN and infinity are dropped, and the wide
    // clamp keeps the conversion to int in range; the notifier then applies the real limits.
    if (std::isfinite(count))
        configNotifier(*container_).setMaxVisible(int(std::lround(std::clamp(count, -1e6, 1e6))));
}

void OverlaySettingsPanelModel::setPositionX(double left)
{
    // The notifier takes both coordinates together, so the one not being moved is passed on
    // unchanged, along with the stored monitor.
    const GameOverlayConfig& c = configOf(*container_);
    configNotifier(*container_).setPosition(c.monitor, left, c.posTop);
}

void OverlaySettingsPanelModel::setPositionY(double top)
{
    const GameOverlayConfig& c = configOf(*container_);
    configNotifier(*container_).setPosition(c.monitor, c.posLeft, top);
}

void OverlaySettingsPanelModel::setMonitor(int index) { configNotifier(*container_).setMonitor(index); }

void OverlaySettingsPanelModel::togglePreview()
{
    // The choice rests on previewShown_, which showPreview() sets only once the samples are drawn.
    startDetached(previewShown_ ? hidePreview() : showPreview());
}

QCoro::Task<void> OverlaySettingsPanelModel::showPreview()
{
    // Both copies live in the coroutine frame, because the panel may be closed while the overlay
    // is starting. After the wait, the flag is checked before a member is used.
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<GameOverlay> overlay = overlay_;
    // Sent before switching on, so that the overlay starts with the current look.
    overlay->setConfig(configOf(*container_));
    co_await overlay->setEnabled(true);
    if (!*alive)
        co_return;
    overlay->update(previewSpeakers());
    previewShown_ = true;
    emit previewChanged();
}

QCoro::Task<void> OverlaySettingsPanelModel::hidePreview()
{
    releaseOverlay();
    previewShown_ = false;
    emit previewChanged();
    // Nothing is awaited here; this makes the function a coroutine, so that both branches in
    // togglePreview() have the same type.
    co_return;
}

void OverlaySettingsPanelModel::releaseOverlay()
{
    // The binding tells whether a call is using the overlay; switching it off then would take the
    // speakers away in the middle of the call.
    const std::shared_ptr<GameOverlayBinding> binding = container_->read(gameOverlayBindingProvider);
    if (binding && binding->isActive()) {
        // A call is on the same overlay: give it back its speakers instead of ending it.
        binding->pushCurrentEntries();
        return;
    }
    // Not awaited, so the destructor can call this too.
    startDetached(overlay_->setEnabled(false));
}

void OverlaySettingsPanelModel::refreshPreview()
{
    // Without this check, a configuration change during a call would put sample names among the
    // real speakers' place on the overlay.
    if (!previewShown_ || !overlay_)
        return;
    overlay_->setConfig(configOf(*container_));
    overlay_->update(previewSpeakers());
}

} // namespace ch
