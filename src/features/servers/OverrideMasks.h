#pragma once

#include "models/Channel.h"

#include <QList>
#include <QString>

#include <utility>

namespace ch {

// The allow and deny sets of one role's override on a channel or category.
struct OverrideMask {
    qint64 allow = 0;
    qint64 deny = 0;
    bool operator==(const OverrideMask&) const = default;
};

// The role overrides of one channel or category as the override editor edits them, in the order
// they were loaded (new roles at the end). Overrides of other subjects (members) are kept
// untouched and saved back as they came.
class OverrideMasks {
public:
    OverrideMasks() = default;
    explicit OverrideMasks(const QList<ChannelOverride>& loaded);

    // 1 allow, -1 deny, 0 inherit; allow wins when a loaded mask holds the bit in both sets.
    int triState(const QString& roleId, qint64 bit) const;
    // Puts the bit of the role into allow (1), deny (-1) or neither (0).
    void setTriState(const QString& roleId, qint64 bit, int value);
    const OverrideMask* mask(const QString& roleId) const;

    // What a save sends: every role mask that allows or denies something, then the kept
    // overrides of other subjects.
    QList<ChannelOverride> toOverrides() const;

private:
    QList<std::pair<QString, OverrideMask>> roles_;
    QList<ChannelOverride> others_;
};

} // namespace ch
