#pragma once

#include <QColor>
#include <QTextFormat>

class QQuickItem;
class QQuickTextNode;

namespace ch {

class MessageTextLayout;

// The inline images of a message text: one object character each, with their picture's source
// (empty: the room of a view drawn over the text), their size and what a copy of them gives.
inline constexpr int kInlineImageObject = QTextFormat::UserObject + 1;
enum InlineImageProperty { ImageSource = QTextFormat::UserProperty + 1, ImageWidth, ImageHeight, ImageCopied };

struct TextNodeStyle {
    QColor text;
    QColor selection;
    QColor selectedText;
    int selectionStart = -1;  // text positions, either order; equal for none
    int selectionEnd = -1;
};

// Fills `node` (emptied first) with what the laid-out `text` shows: the boxes of runs with a
// background, the selection, the glyphs of each run in its colour (none for a run hidden in a
// box of its own colour, nor for a run drawn over by another view), underlines and strike-outs,
// and the inline images from the shared emoji image cache (asked for on behalf of `owner`).
void fillTextNode(QQuickTextNode* node, QQuickItem* owner, const MessageTextLayout& text, const TextNodeStyle& style);

} // namespace ch
