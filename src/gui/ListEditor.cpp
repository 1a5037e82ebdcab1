/*
 * Shows a core Document and its QTextDocument in a plain-text editor, joined by a DocumentMirror
 * that TakeDocument replaces with each document taken over. Cursor and selection moves go to the
 * core through SelectionToCore, and core selections come back through ShowCoreSelection. The
 * core's margins and background colour become viewport margins and the Base palette colour.
 */
#include "gui/ListEditor.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include "gui/TextFormats.h"

namespace tabulo::gui {

ListEditor::ListEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The margins beside the text show the page's colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ListEditor::SelectionToCore);
    connect(this, &QPlainTextEdit::selectionChanged, this, &ListEditor::SelectionToCore);
    // The editor starts with an empty core, so Core() and Mirror() have a target from construction
    // on.
    TakeDocument(std::make_unique<Document>());
}

ListEditor::~ListEditor() {
    // The mirror goes before the documents it joins.
    mirror_.reset();
}

void ListEditor::TakeDocument(std::unique_ptr<Document> core) {
    std::unique_ptr<QTextDocument> text = BuildTextDocument(*core);
    TakeDocument(std::move(core), std::move(text));
}

// Order matters. The old mirror is released before setDocument, and both old documents are
// released only by the assignments below, so the mirror never outlives the documents it joins.
void ListEditor::TakeDocument(std::unique_ptr<Document> core, std::unique_ptr<QTextDocument> text) {
    text->setDocumentMargin(0);
    ApplyMargins(*text, *core);
    // QPlainTextEdit needs a QPlainTextDocumentLayout on any document it shows.
    text->setDocumentLayout(new QPlainTextDocumentLayout(text.get()));
    mirror_.reset();
    setDocument(text.get());
    text_ = std::move(text);
    core_ = std::move(core);
    mirror_ = std::make_unique<DocumentMirror>(*core_, *text_);
    connect(mirror_.get(), &DocumentMirror::coreSelectionChanged, this, &ListEditor::ShowCoreSelection);
    connect(mirror_.get(), &DocumentMirror::coreLayoutChanged, this, &ListEditor::ApplyLayout);
    ApplyLayout();
}

void ListEditor::ApplyLayout() {
    setViewportMargins(core_->LeftMargin(), kTopMargin, core_->RightMargin(), 0);
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(core_->BackgroundColor()));
    setPalette(p);
}

void ListEditor::ShowCoreSelection(int anchor, int position) {
    // While this is set, the cursor moves below reach SelectionToCore and are ignored, so the
    // core's selection is not written back to itself.
    QScopedValueRollback guard(showingCoreSelection_, true);
    QTextCursor cursor = textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ListEditor::SelectionToCore() {
    if (showingCoreSelection_ || !mirror_) return;
    const QTextCursor cursor = textCursor();
    mirror_->SelectInCore(cursor.anchor(), cursor.position());
}

void ListEditor::contextMenuEvent(QContextMenuEvent* event) {
    // With no popup set, a right click shows nothing.
    if (popup_) popup_->exec(event->globalPos());
}

void ListEditor::insertFromMimeData(const QMimeData* source) {
    // Only the text of pasted or dropped data is inserted; other formats are ignored.
    if (source->hasText()) insertPlainText(source->text());
}

}  // namespace tabulo::gui
