#pragma once

#include <QObject>
#include <QTextCharFormat>

#include <vector>

#include "document/Document.h"

class QTextDocument;

namespace tabulo::gui {

// Keeps the core document and the Qt document an editor shows one text. Every change made in the
// editor (typing, pasting, Qt's own undo) is applied to the core at the same place, and every
// change the program makes to the core (replacing, converting styles) is applied to the Qt
// document; so saving, searching and printing, which read the core, see what the user sees.
// Paragraph i of the core is block i of the Qt document, and offsets map between the core's UTF-8
// bytes and Qt's UTF-16 units. An empty core document shows as one empty block. Both documents
// must outlive the mirror.
class DocumentMirror final : public QObject {
    Q_OBJECT

  public:
    DocumentMirror(Document& core, QTextDocument& text, QObject* parent = nullptr);

    Document& Core() const { return core_; }
    QTextDocument& Text() const { return text_; }

    // A position of the Qt document as a place in the core, and back.
    DocPosition CorePosition(int position) const;
    int TextPosition(DocPosition position) const;

    // The editor's selection becomes the core's.
    void SelectInCore(int anchor, int position);

  Q_SIGNALS:
    // The program selected text in the core; the editor shows that selection.
    void coreSelectionChanged(int anchor, int position);
    // Margins or background of the core changed.
    void coreLayoutChanged();

  private:
    void MirrorEdit(int position, int removed, int added);
    // The place `units` UTF-16 units after `from` in the core as it is, a paragraph break counting
    // as one unit; the document's end at the most.
    DocPosition Advance(DocPosition from, int units) const;
    // The Qt text in [from, to) as core paragraphs, cut at block breaks.
    std::vector<Paragraph> FragmentOf(int from, int to, int fallbackStyle) const;

    void CoreChanged(const DocumentChange& change);
    void ParagraphsReplaced(std::size_t first, std::size_t removed, std::size_t inserted);
    void SelectionChanged();
    void StylesChanged();
    void LayoutChanged();

    void SetBlockText(int block, std::size_t paragraph);
    void RemoveBlocks(int first, int count, int blocksBefore);
    void InsertBlocksAfter(int block, std::size_t first, std::size_t count);

    Document& core_;
    QTextDocument& text_;
    std::vector<TextStyle> styles_;
    std::vector<QTextCharFormat> formats_;
    std::size_t paragraphs_ = 0;  // paragraphs of the core as the Qt document shows them
    bool applying_ = false;       // set while one side follows the other
    Subscription coreChanged_;
};

}  // namespace tabulo::gui
