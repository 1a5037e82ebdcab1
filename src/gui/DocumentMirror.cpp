/*
 * Keeps edits flowing both ways between the core Document and a QTextDocument. Editor edits arrive
 * through contentsChange in MirrorEdit. It maps the Qt position to a core place and walks the
 * removed length through the core with Advance. It then deletes that range and inserts the new Qt
 * text as paragraphs built by FragmentOf, all in one undo group. Core changes arrive through the
 * subscription in CoreChanged, which rewrites, removes or inserts blocks, reports selections,
 * restyles text or reapplies margins. The applying_ flag, held by scoped rollbacks, keeps each
 * side's echo of the other from being mirrored back.
 */
#include "gui/DocumentMirror.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

#include "gui/TextFormats.h"
#include "gui/TextPositions.h"

namespace tabulo::gui {

// styles_ and formats_ are a snapshot of the core's styles that StylesChanged later compares
// against. No text is copied here, so the Qt document must already show the core's paragraphs, and
// paragraphs_ starts at the core's count.
DocumentMirror::DocumentMirror(Document& core, QTextDocument& text, QObject* parent)
    : QObject(parent),
      core_(core),
      text_(text),
      styles_(core.TextStyles()),
      formats_(CharFormatsOf(styles_)),
      paragraphs_(core.Paragraphs().size()) {
    coreChanged_ = core_.changed.Connect([this](const DocumentChange& change) { CoreChanged(change); });
    // contentsChange is emitted after Qt has applied an edit, so MirrorEdit reads the new text
    // from text_ while the core still holds the old text.
    connect(&text_, &QTextDocument::contentsChange, this, &DocumentMirror::MirrorEdit);
}

// Negative positions count as 0, and a position past the last block gives the core's end. The
// block number is capped at the last paragraph, and the UTF-16 offset inside the block becomes a
// byte offset in the paragraph's UTF-8 text. For example, in a block "éa" starting at 5, position
// 7 is unit 2, which is byte 3.
DocPosition DocumentMirror::CorePosition(int position) const {
    const std::vector<Paragraph>& paragraphs = core_.Paragraphs();
    // An empty core maps every position to the default place.
    if (paragraphs.empty()) return {};
    const QTextBlock block = text_.findBlock(std::max(0, position));
    if (!block.isValid()) return core_.End();
    const std::size_t index = std::min(static_cast<std::size_t>(block.blockNumber()), paragraphs.size() - 1);
    return {index, ByteOffset(paragraphs[index].Text(), position - block.position())};
}

// The reverse mapping: the core place is clamped first, then its byte offset becomes UTF-16 units
// added to the block's start. A paragraph with no block maps to the position before the Qt
// document's final character.
int DocumentMirror::TextPosition(DocPosition position) const {
    if (core_.Paragraphs().empty()) return 0;
    position = core_.Clamp(position);
    const QTextBlock block = text_.findBlockByNumber(static_cast<int>(position.paragraph));
    if (!block.isValid()) return text_.characterCount() - 1;
    return block.position() + Utf16Length(core_.Paragraphs()[position.paragraph].Text(), position.offset);
}

void DocumentMirror::SelectInCore(int anchor, int position) {
    if (applying_) return;
    // While applying_ is set, the Selection notification this raises is not sent back to the
    // editor. A selection arriving while the mirror is following the core is dropped by the check
    // above.
    QScopedValueRollback guard(applying_, true);
    core_.Select(CorePosition(anchor), CorePosition(position));
}

// --- the editor's changes into the core ---

void DocumentMirror::MirrorEdit(int position, int removed, int added) {
    // Edits the mirror itself makes to the Qt document while following the core return here at
    // once.
    if (applying_) return;
    QScopedValueRollback guard(applying_, true);
    // Text before `position` is unchanged on both sides, so the start maps through the new Qt
    // document; the removed length is walked through the core, which still holds it.
    const DocPosition start = CorePosition(position);
    // Example: replacing "b" with "xy" in "abc" arrives as position 1, removed 1, added 2. Start
    // is {0,1}, end is {0,2}, and the Qt range [1,3) holds "xy".
    const DocPosition end = Advance(start, removed);
    // The end is capped at characterCount()-1, so the Qt document's final block break is never
    // read as inserted text.
    const int to = std::min(position + added, text_.characterCount() - 1);
    // The style at the start is read before deleting and given to FragmentOf as the fallback style
    // for the inserted text.
    const int fallbackStyle = core_.StyleAt(start);
    // Delete and insert form one undo group, so one undo in the core reverses the whole edit.
    core_.BeginUndoGroup();
    core_.Delete({start, end});
    // A pure deletion inserts nothing.
    if (to > position) core_.InsertFragment(start, FragmentOf(position, to, fallbackStyle));
    core_.EndUndoGroup();
    // The count is recorded here because the ParagraphsReplaced calls these core edits cause
    // return early under applying_.
    paragraphs_ = core_.Paragraphs().size();
}

// Walks paragraph by paragraph. If the rest of the current paragraph holds enough units, the place
// is in it; otherwise that rest plus one unit for the break is used up. Example: from {0,1} in
// "abc","de" with 4 units, 2 remain in "abc", 3 are used, and 1 unit into "de" gives {1,1}.
DocPosition DocumentMirror::Advance(DocPosition from, int units) const {
    const std::vector<Paragraph>& paragraphs = core_.Paragraphs();
    if (paragraphs.empty()) return {};
    DocPosition p = from;
    while (units > 0) {
        const std::string text = paragraphs[p.paragraph].Text();
        const int at = Utf16Length(text, p.offset);
        const int length = Utf16Length(text, text.size());
        if (units <= length - at) return {p.paragraph, ByteOffset(text, at + units)};
        // At the last paragraph the walk stops at its end, however many units are left.
        if (p.paragraph + 1 >= paragraphs.size()) return {p.paragraph, text.size()};
        units -= length - at + 1;
        p = {p.paragraph + 1, 0};
    }
    return p;
}

// Starts at the block holding `from` and clips each Qt fragment to [from, to), keeping its text as
// a run. The style carries from piece to piece, starting from fallbackStyle, so an unstyled piece
// takes the style before it.
std::vector<Paragraph> DocumentMirror::FragmentOf(int from, int to, int fallbackStyle) const {
    std::vector<Paragraph> fragment;
    int style = fallbackStyle;
    for (QTextBlock block = text_.findBlock(from); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            const int a = std::max(piece.position(), from);
            const int b = std::min(piece.position() + piece.length(), to);
            style = StyleOf(piece.charFormat(), style);
            if (b > a) paragraph.runs.push_back({ToUtf8(piece.text().mid(a - piece.position(), b - a)), style});
        }
        // A block with no text in range still yields a paragraph with one empty run, so an
        // inserted empty line stays a paragraph of its own.
        if (paragraph.runs.empty()) paragraph.runs.push_back({std::string(), StyleOf(block.charFormat(), style)});
        fragment.push_back(std::move(paragraph));
        // The block's break is its last position; the range goes on only when it covers it.
        if (to <= block.position() + block.length() - 1) break;
    }
    return fragment;
}

// --- the program's changes of the core into the Qt document ---

void DocumentMirror::CoreChanged(const DocumentChange& change) {
    switch (change.kind) {
        case DocumentChange::Kind::Paragraphs:
            ParagraphsReplaced(change.first, change.removed, change.inserted);
            break;
        case DocumentChange::Kind::Selection:
            SelectionChanged();
            break;
        case DocumentChange::Kind::Styles:
            StylesChanged();
            break;
        case DocumentChange::Kind::Layout:
            LayoutChanged();
            break;
        case DocumentChange::Kind::CurrentTextStyle:
            break;  // text typed next takes its style from the editor's cursor
    }
}

// Core paragraphs [first, first+removed) were replaced by [first, first+inserted). The overlap is
// rewritten block by block, then the extra old blocks are removed or the extra new paragraphs
// inserted, all in one Qt edit block. Example: first 2, removed 3, inserted 1 rewrites block 2 and
// removes blocks 3 and 4.
void DocumentMirror::ParagraphsReplaced(std::size_t first, std::size_t removed, std::size_t inserted) {
    // Core changes that MirrorEdit made are already in the Qt document.
    if (applying_) return;
    QScopedValueRollback guard(applying_, true);
    // The core already holds the new count, so the old one comes from paragraphs_.
    const int before = static_cast<int>(paragraphs_);
    const int at = static_cast<int>(first);
    const int common = static_cast<int>(std::min(removed, inserted));
    QTextCursor edit(&text_);
    edit.beginEditBlock();
    for (int i = 0; i < common; ++i)
        SetBlockText(at + i, first + static_cast<std::size_t>(i));
    if (removed > inserted) {
        RemoveBlocks(at + common, static_cast<int>(removed) - common, before);
    } else if (inserted > removed) {
        // -2 marks a core that was empty, whose one empty Qt block is filled rather than added to.
        // at + common - 1 is -1 when inserting at the front with nothing rewritten.
        InsertBlocksAfter(before == 0 ? -2 : at + common - 1, first + static_cast<std::size_t>(common),
                          inserted - static_cast<std::size_t>(common));
    }
    edit.endEditBlock();
    paragraphs_ = core_.Paragraphs().size();
}

// Removes the block's text but not its break, then inserts the core paragraph's runs in its place,
// so neighbouring blocks are untouched.
void DocumentMirror::SetBlockText(int block, std::size_t paragraph) {
    const QTextBlock b = text_.findBlockByNumber(block);
    QTextCursor cursor(&text_);
    cursor.setPosition(b.position());
    cursor.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    InsertParagraphs(cursor, core_, paragraph, 1, formats_);
}

// blocksBefore is the block count before the change; each case leaves one break between the blocks
// that remain.
void DocumentMirror::RemoveBlocks(int first, int count, int blocksBefore) {
    QTextCursor cursor(&text_);
    if (first + count < blocksBefore) {
        // Blocks follow: remove from the start of the first to the start of the next one kept.
        cursor.setPosition(text_.findBlockByNumber(first).position());
        cursor.setPosition(text_.findBlockByNumber(first + count).position(), QTextCursor::KeepAnchor);
    } else if (first > 0) {
        // Through the end: the break before the first goes too.
        const QTextBlock previous = text_.findBlockByNumber(first - 1);
        // Starting at the previous block's break means that removing the trailing blocks leaves no
        // empty block behind.
        cursor.setPosition(previous.position() + previous.length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        // Every block goes, leaving the one empty block that stands for an empty core.
        cursor.select(QTextCursor::Document);
    }
    cursor.removeSelectedText();
}

void DocumentMirror::InsertBlocksAfter(int block, std::size_t first, std::size_t count) {
    QTextCursor cursor(&text_);
    if (block == -2) {
        // The core was empty: the Qt document's one empty block becomes the first paragraph.
        InsertParagraphs(cursor, core_, first, count, formats_);
    } else if (block < 0) {
        // For -1 the paragraphs go in at position 0, and a break then separates them from the old
        // first block.
        InsertParagraphs(cursor, core_, first, count, formats_);
        cursor.insertBlock();
    } else {
        // Otherwise a break is added at the end of the given block and the paragraphs follow it.
        const QTextBlock b = text_.findBlockByNumber(block);
        cursor.setPosition(b.position() + b.length() - 1);
        cursor.insertBlock();
        InsertParagraphs(cursor, core_, first, count, formats_);
    }
}

void DocumentMirror::SelectionChanged() {
    // A selection the editor passed in through SelectInCore is not echoed back.
    if (applying_) return;
    const Selection& selection = core_.GetSelection();
    Q_EMIT coreSelectionChanged(TextPosition(selection.anchor), TextPosition(selection.caret));
}

void DocumentMirror::StylesChanged() {
    // Reformatting raises contentsChange; applying_ keeps MirrorEdit from turning that into a
    // delete and reinsert in the core.
    QScopedValueRollback guard(applying_, true);
    const std::vector<TextStyle>& styles = core_.TextStyles();
    std::vector<int> changed;
    // Only indices both lists share are compared; styles added or dropped at the end are not
    // compared.
    for (std::size_t i = 0; i < std::min(styles.size(), styles_.size()); ++i) {
        if (!styles[i].SameLook(styles_[i])) changed.push_back(static_cast<int>(i));
    }
    // The snapshot and formats are refreshed even when no look changed, so later insertions use
    // the current formats.
    styles_ = styles;
    formats_ = CharFormatsOf(styles_);
    if (changed.empty()) return;
    // Text shown in a style whose look changed takes the new look.
    std::vector<std::pair<int, int>> pieces;  // position, length
    std::vector<int> pieceStyles;
    for (QTextBlock block = text_.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            // With -1 as fallback, a piece with no recognised style matches no changed index.
            const int style = StyleOf(piece.charFormat(), -1);
            if (std::find(changed.begin(), changed.end(), style) == changed.end()) continue;
            pieces.emplace_back(piece.position(), piece.length());
            pieceStyles.push_back(style);
        }
    }
    // Pieces are collected first and restyled afterwards, since changing formats while walking
    // could merge or split the fragments being walked.
    QTextCursor cursor(&text_);
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        cursor.setPosition(pieces[i].first);
        cursor.setPosition(pieces[i].first + pieces[i].second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(formats_[static_cast<std::size_t>(pieceStyles[i])]);
    }
    cursor.endEditBlock();
}

void DocumentMirror::LayoutChanged() {
    QScopedValueRollback guard(applying_, true);
    // Margins go onto the Qt document, and the signal lets the editor update its viewport margins
    // and colour.
    ApplyMargins(text_, core_);
    Q_EMIT coreLayoutChanged();
}

}  // namespace tabulo::gui
