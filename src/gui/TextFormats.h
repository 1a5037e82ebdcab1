#pragma once

#include <QColor>
#include <QTextCharFormat>
#include <QTextFormat>

#include <memory>
#include <vector>

#include "document/Document.h"

class QTextCursor;
class QTextDocument;

namespace tabulo::gui {

// The character formats of a Qt document carry the number of the core text style they show, so
// text typed or edited in the editor keeps its style on the way back into the core.
inline constexpr int kTextStyleProperty = QTextFormat::UserProperty + 1;

QColor ToQColor(Color color);
QTextCharFormat CharFormatOf(const TextStyle& style, int number);
std::vector<QTextCharFormat> CharFormatsOf(const std::vector<TextStyle>& styles);
// The core style a piece of Qt text shows; `fallback` for text without one.
int StyleOf(const QTextCharFormat& format, int fallback);

// The space above the first line, in pixels.
inline constexpr int kTopMargin = 4;

// The document's margins as the root frame's margins (left from the document, right and bottom
// as the editor keeps them).
void ApplyMargins(QTextDocument& target, const Document& source);

// Inserts paragraphs [first, first + count) of `source` at the cursor, a block break between
// them. The cursor ends after the last one.
void InsertParagraphs(QTextCursor& cursor, const Document& source, std::size_t first, std::size_t count,
                      const std::vector<QTextCharFormat>& formats);

// A Qt document with the core document's text, styles and margins, built without an undo
// history and without a layout, so it can be made on any thread and handed to an editor.
std::unique_ptr<QTextDocument> BuildTextDocument(const Document& source);

}  // namespace tabulo::gui
