#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace ch::devservice {

class World;

// The images of the demo world's custom emoji, by emoji id; kept with the world, as the emoji
// that show them are.
struct ChatShowcaseData {
    explicit ChatShowcaseData(World&) {}
    QHash<QString, QByteArray> emojiImages;

    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(emojiImages);
    }
};

// A text channel "every-kind" in Corvid Commons whose messages use every kind the client draws:
// markup, mentions, emoji (custom ones with rarities), code, links, an invite, link previews,
// replies, forwards, reactions, edits, a deleted message, a call record and one attachment of
// every type with a real small file.
void seedChatShowcase(World& world);

// The PNG of a demo custom emoji: a round face in `colour` (0xRRGGBB).
QByteArray emojiImage(quint32 colour);

} // namespace ch::devservice
