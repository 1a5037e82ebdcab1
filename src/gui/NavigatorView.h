#pragma once

#include <QTreeView>

class QFileSystemModel;
class QTimer;

namespace tabulo::gui {

// The "Navigator" tab: the folders of the whole file system as a tree, hidden folders included,
// kept up to date as folders come and go. The program asks only two things of it: select a given
// path, and give the selected path. A selected folder stays in view while the tree loads around
// it.
class NavigatorView final : public QTreeView {
    Q_OBJECT

  public:
    explicit NavigatorView(QWidget* parent = nullptr);

    // Selects the folder at `path` (opening the folders above it); a path that is no folder leaves
    // the selection as it is. Returns whether it was found.
    bool SelectPath(const QString& path);
    // The selected folder's path; empty when nothing is selected.
    QString SelectedPath() const;

  protected:
    // The user taking the tree in hand ends keeping the selection in view.
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void KeepSelectionInView();

    QFileSystemModel* model_;
    QTimer* scrollBack_;       // brings the selection back into view once the rows have settled
    bool keepInView_ = false;  // from a selection made by the program until the user scrolls
};

}  // namespace tabulo::gui
