#pragma once

#include <QPlainTextEdit>

#include <memory>

#include "document/Document.h"
#include "gui/DocumentMirror.h"

namespace tabulo::gui {

// The editor pane: shows the list and lets the user edit it. It owns the core document and the Qt
// document that shows it, kept one text by a DocumentMirror; a finished list is taken over in one
// step. Lines do not wrap. Pasting and dropping insert plain text, which takes the style of the
// text around it.
class ListEditor final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit ListEditor(QWidget* parent = nullptr);
    ~ListEditor() override;

    // Shows `core`, whose Qt document `text` was built from it (BuildTextDocument); the documents
    // shown before are released.
    void TakeDocument(std::unique_ptr<Document> core, std::unique_ptr<QTextDocument> text);
    // Shows `core`, building its Qt document here.
    void TakeDocument(std::unique_ptr<Document> core);

    Document& Core() const { return *core_; }
    DocumentMirror& Mirror() const { return *mirror_; }

    // The menu shown on a right click.
    void SetPopupMenu(QMenu* menu) { popup_ = menu; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    void ApplyLayout();
    void ShowCoreSelection(int anchor, int position);
    void SelectionToCore();

    std::unique_ptr<Document> core_;
    std::unique_ptr<QTextDocument> text_;
    std::unique_ptr<DocumentMirror> mirror_;
    QMenu* popup_ = nullptr;
    bool showingCoreSelection_ = false;
};

}  // namespace tabulo::gui
