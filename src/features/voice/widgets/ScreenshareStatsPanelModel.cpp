/*
 * Backs a statistics panel with an open flag and a list of rows. The flag lives in the container,
 * so models on the same container share it, while following and the rows belong to each model.
 * Following holds a subscription whose changes rebuild the rows, and they are announced only when
 * they differ.
 */
#include "features/voice/widgets/ScreenshareStatsPanelModel.h"

#include "features/voice/VoiceSessionView.h"
#include "features/voice/widgets/ScreenshareStatsText.h"

#include <QVariantMap>

namespace ch {

ScreenshareStatsPanelModel::ScreenshareStatsPanelModel(QObject* parent)
    : ScreenshareStatsPanelModel(ProviderContainer::app(), parent)
{
}

ScreenshareStatsPanelModel::ScreenshareStatsPanelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    subs_.push_back(container.listen(screenshareStatsPanelOpenProvider, [this](const auto*, const auto&) { emit openChanged(); }));
}

bool ScreenshareStatsPanelModel::open() const
{
    return container_->read(screenshareStatsPanelOpenProvider);
}

void ScreenshareStatsPanelModel::setOpen(bool on)
{
    // No signal here: openChanged comes from the provider listener, which also reports a change
    // made through another model.
    if (on != open())
        container_->read(screenshareStatsPanelOpenProvider.notifier()).set(on);
}

void ScreenshareStatsPanelModel::setFollowing(bool on)
{
    if (on == following_)
        return;
    following_ = on;
    // Assigning an empty Subscription drops the held one. The rows stay as they were when
    // following stops.
    stats_ = on ? container_->listen(voiceScreenshareStatsProvider, [this](const auto*, const auto&) { readStats(); })
                : Subscription();
    // Rows kept from an earlier following are replaced at once instead of at the next change.
    if (on)
        readStats();
    emit followingChanged();
}

void ScreenshareStatsPanelModel::readStats()
{
    // Stays empty when the provider holds no statistics, which clears earlier rows.
    QVariantList rows;
    if (const auto& stats = container_->read(voiceScreenshareStatsProvider))
        for (const auto& [label, value] : screenshareSenderRows(*stats))
            rows.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    if (rows == rows_)
        return;
    rows_ = rows;
    emit rowsChanged();
}

} // namespace ch
