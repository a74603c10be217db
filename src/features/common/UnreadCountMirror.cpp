/*
 * Takes clears made by the engine over into the list's counts, using the record of what was last
 * written.
 */
#include "features/common/UnreadCountMirror.h"

namespace ch {

bool UnreadCountMirror::takeClears(const QHash<QString, int>& engine, QHash<QString, int>& counts)
{
    bool changed = false;
    for (auto it = written_.begin(); it != written_.end();) {
        if (it.value() > 0 && engine.value(it.key()) == 0) {
            if (auto own = counts.find(it.key()); own != counts.end()) {
                // Only the written share goes: with 3 written and 5 counted by now, the 2 that
                // came since stay.
                own.value() -= it.value();
                if (own.value() <= 0)
                    counts.erase(own);
                changed = true;
            }
            it = written_.erase(it);
        } else {
            ++it;
        }
    }
    return changed;
}

} // namespace ch
