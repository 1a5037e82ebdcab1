/*
 * Shows a frameless, non-modal progress window with the program's icon, a bold version line and
 * the folder being scanned. The full path is kept in `dirPath_`, and the label shows it shortened
 * to its fixed width. The label is shortened again whenever the window is resized. The Cancel
 * button, Esc and a close request all emit `cancelRequested` and leave the window open, so only
 * its owner closes it.
 */
#include "gui/StatusWindow.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo::gui {

namespace {

// Fixed window size in pixels.
constexpr int kWidth = 342;
constexpr int kHeight = 146;
// Fixed label width, so elision always works against a known width.
constexpr int kDirLabelWidth = 259;

}  // namespace

StatusWindow::StatusWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      versionLabel_(new QLabel(this)),
      dirLabel_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Scanning ..."));
    // Non-modal, so other windows keep taking input while it shows.
    setModal(false);
    setFixedSize(kWidth, kHeight);
    // A thin border in place of a title bar.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    // The border is sized once to the whole window, which is enough because the window size never
    // changes.
    frame->setGeometry(rect());

    auto* icon = new QLabel(this);
    // The application's window icon, drawn at 32 by 32 pixels.
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    icon->setFixedSize(32, 32);
    QFont bold = versionLabel_->font();
    bold.setBold(true);
    versionLabel_->setFont(bold);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    top->addWidget(versionLabel_, 1);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* scanning = new QLabel(QStringLiteral("Scanning"), this);
    dirLabel_->setFixedWidth(kDirLabelWidth);
    auto* middle = new QHBoxLayout;
    middle->addWidget(scanning);
    middle->addStretch(1);
    middle->addWidget(dirLabel_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cancel_);
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(top);
    layout->addWidget(bevel);
    layout->addLayout(middle);
    layout->addStretch(1);
    layout->addLayout(bottom);

    connect(cancel_, &QPushButton::clicked, this, &StatusWindow::cancelRequested);
}

void StatusWindow::SetVersionLabel(const QString& text) {
    versionLabel_->setText(text);
}

void StatusWindow::SetDirLabel(const QString& path) {
    // Stores the unshortened path, which `DirLabel()` returns, and only the label shows the
    // shortened form.
    dirPath_ = path;
    ShowDirLabel();
}

void StatusWindow::ShowDirLabel() {
    // Long paths lose their middle, so the start and the folder's own name stay readable.
    dirLabel_->setText(dirLabel_->fontMetrics().elidedText(dirPath_, Qt::ElideMiddle, dirLabel_->width()));
    // The tooltip always carries the whole path.
    dirLabel_->setToolTip(dirPath_);
}

void StatusWindow::keyPressEvent(QKeyEvent* event) {
    // Esc is taken here, before QDialog's own handling would reject and close the window. All
    // other keys go on to QDialog.
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT cancelRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

void StatusWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Shortens the path again after the layout has settled, so the text matches the label's final
    // width.
    ShowDirLabel();
}

void StatusWindow::reject() {
    // Closing the window asks the run to stop; the run closes it when it has.
    Q_EMIT cancelRequested();
}

}  // namespace tabulo::gui
