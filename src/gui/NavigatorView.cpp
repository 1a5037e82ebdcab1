#include "gui/NavigatorView.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>

namespace tabulo::gui {

NavigatorView::NavigatorView(QWidget* parent)
    : QTreeView(parent), model_(new QFileSystemModel(this)), scrollBack_(new QTimer(this)) {
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot);
    // The program changes nothing in the file system: folders can be dragged out (to a file
    // manager or a terminal), never moved or renamed here.
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAnimated(false);
    // The selection keeps its colour when the tree is not focused.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    // Rows move while folders load and are sorted; the selected one is brought back into view.
    scrollBack_->setSingleShot(true);
    scrollBack_->setInterval(0);
    connect(scrollBack_, &QTimer::timeout, this, &NavigatorView::KeepSelectionInView);
    auto rowsMoved = [this] {
        if (keepInView_) scrollBack_->start();
    };
    connect(model_, &QFileSystemModel::directoryLoaded, this, rowsMoved);
    connect(model_, &QFileSystemModel::rowsInserted, this, rowsMoved);
    connect(model_, &QFileSystemModel::layoutChanged, this, rowsMoved);
}

bool NavigatorView::SelectPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return false;
    const QModelIndex index = model_->index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid()) return false;
    setCurrentIndex(index);
    keepInView_ = true;
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

QString NavigatorView::SelectedPath() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void NavigatorView::KeepSelectionInView() {
    if (currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

void NavigatorView::mousePressEvent(QMouseEvent* event) {
    keepInView_ = false;
    QTreeView::mousePressEvent(event);
}

void NavigatorView::wheelEvent(QWheelEvent* event) {
    keepInView_ = false;
    QTreeView::wheelEvent(event);
}

void NavigatorView::keyPressEvent(QKeyEvent* event) {
    keepInView_ = false;
    QTreeView::keyPressEvent(event);
}

}  // namespace tabulo::gui
