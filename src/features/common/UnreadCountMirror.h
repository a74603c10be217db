#pragma once

#include <QHash>
#include <QString>

#include <utility>

namespace ch {

// What a list last wrote of its unread counts into the conversation engine. The engine clears a
// count itself when its conversation is opened or seen, and the list hears of that only once its
// listeners run, after the current turn: so the list writes only what changed since its last
// write, never a whole copy that would bring such a clear back.
class UnreadCountMirror {
public:
    // Counts the engine holds already, taken as written.
    void assumeWritten(QHash<QString, int> counts) { written_ = std::move(counts); }

    // Takes in the clears the engine made that the list has not heard of: a count written and not
    // 0 that `engine` no longer holds (or holds as 0) loses what was written of it in `counts`
    // (dropped at 0 or below), and is forgotten here. True when `counts` changed.
    bool takeClears(const QHash<QString, int>& engine, QHash<QString, int>& counts);

    // Writes what changed in `counts` since the last write: `drop(id)` for each id written before
    // and now gone, `set(id, count)` for each count new or changed.
    template <class Set, class Drop>
    void write(const QHash<QString, int>& counts, Set&& set, Drop&& drop)
    {
        if (counts == written_)
            return;
        for (auto it = written_.cbegin(); it != written_.cend(); ++it)
            if (!counts.contains(it.key()))
                drop(it.key());
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (written_.value(it.key(), -1) != it.value())
                set(it.key(), it.value());
        written_ = counts;
    }

private:
    QHash<QString, int> written_;
};

} // namespace ch
