#pragma once

#include <QTreeView>

class QFileSystemModel;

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

  private:
    void KeepSelectionInView();

    QFileSystemModel* model_;
};

}  // namespace tabulo::gui
