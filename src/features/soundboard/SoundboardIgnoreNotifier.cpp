/*
 * Holds the list of ignored users in memory and writes each toggle through to the preference
 * store.
 */
#include "features/soundboard/SoundboardIgnoreNotifier.h"

#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QPointer>

namespace ch {

SoundboardIgnoreNotifier::SoundboardIgnoreNotifier(Ref& ref, std::optional<QString> userId)
    : Notifier<QStringList>({}), ref_(ref), store_(ref.read(preferenceStoreProvider))
{
    // The QPointer covers a notifier destroyed before the microtask runs.
    scheduleMicrotask([self = QPointer<SoundboardIgnoreNotifier>(this), userId = std::move(userId)] {
        if (self && !self->isDisposed())
            self->setState(self->store_->getStringList(scopedKey(userId)).value_or(QStringList()));
    });
}

QString SoundboardIgnoreNotifier::scopedKey(const std::optional<QString>& userId)
{
    return userId ? *userId + u':' + kKey : kKey;
}

void SoundboardIgnoreNotifier::toggle(const QString& userId)
{
    QStringList next = state();
    // removeOne() is false when the id was absent: toggling a in [a, b] gives [b], and again gives
    // [b, a].
    if (!next.removeOne(userId))
        next.append(userId);
    setState(next);
    store_->setStringList(scopedKey(ref_.read(currentUserIdProvider)), next);
}

} // namespace ch
