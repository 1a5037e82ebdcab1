/*
 * Builds the main window's layout and wires its parts to the shared actions and to the window's
 * own signals. The constructor creates MainActions first because the menu bar, the options tab and
 * the tool bar all read from it. It then builds the left and right panels inside a splitter, and
 * connects the editor commands only after MakeRightPanel has set editor_. An application-wide
 * event filter turns Esc and Enter into abortRequested and okRequested. ApplyStoredSize restores
 * the stored geometry before the first show, and closeEvent stores it back before emitting
 * closing.
 */
#include "gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/MainWindowState.h"
#include "gui/ListEditor.h"
#include "gui/MainActions.h"
#include "gui/NavigatorView.h"
#include "gui/OptionsTab.h"
#include "gui/RunPanel.h"
#include "gui/StatusWindow.h"
#include "gui/TextToolRow.h"

namespace tabulo::gui {

namespace {

// Minimum width of the left panel; the non-collapsible splitter never squeezes the navigator and
// options tabs below it.
constexpr int kLeftPanelWidth = 209;
constexpr int kToolAreaHeight = 78;
constexpr int kSplitterMinimum = 60;
// Minimum widths of the two status panels; the first is also fixed at 130, and the second
// stretches over the rest of the bar.
constexpr int kStatusPanelWidths[] = {130, 300};

// Help topics of the window's areas; the help window opens the topic of the area in focus.
constexpr int kHelpWindow = 1;
constexpr int kHelpEditor = 20;
constexpr int kHelpNavigator = 30;
constexpr int kHelpOptions = 40;
constexpr int kHelpToolArea = 50;
// Name of the dynamic property that carries each area's help topic number.
constexpr const char* kHelpTopic = "helpTopic";

}  // namespace

MainWindow::MainWindow(MainWindowState& state, ModeModel& mode, QWidget* parent)
    : QMainWindow(parent), state_(state), mode_(mode), actions_(new MainActions(this)) {
    setWindowTitle(QStringLiteral("Tabulo Pro"));
    setMinimumSize(MainWindowState::kMinWidth, MainWindowState::kMinHeight);
    setProperty(kHelpTopic, kHelpWindow);
    actions_->FillMenuBar(*menuBar());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bevel = new QFrame(central);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(MakeLeftPanel());
    splitter->addWidget(MakeRightPanel());
    // Only the right panel gets the extra width when the window grows, so the left panel keeps its
    // size.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    MakeStatusBar();

    // The status window is parented to the main window, so it is deleted along with it.
    statusWindow_ = new StatusWindow(this);
    ConnectEditorCommands();
    // Clicking the run panel's OK raises the same okRequested as Enter, so one handler serves
    // both.
    connect(runPanel_, &RunPanel::okClicked, this, &MainWindow::okRequested);
    // Exit goes through close() and so reaches closeEvent, which stores the size and emits
    // closing. Exit is enabled explicitly because the main window itself handles it.
    connect((*actions_)[Command::Exit], &QAction::triggered, this, &QWidget::close);
    (*actions_)[Command::Exit]->setEnabled(true);
    // Every key pressed in the window is seen here first (and still reaches its control).
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    // Removes the application-wide filter so that no later event reaches a destroyed window.
    qApp->removeEventFilter(this);
}

QWidget* MainWindow::MakeLeftPanel() {
    auto* panel = new QWidget(this);
    panel->setMinimumWidth(kLeftPanelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(panel);
    navigator_ = new NavigatorView(tabs);
    navigator_->setProperty(kHelpTopic, kHelpNavigator);
    optionsTab_ = new OptionsTab(state_, mode_, *actions_, tabs);
    optionsTab_->setProperty(kHelpTopic, kHelpOptions);
    tabs->addTab(navigator_, QStringLiteral("Navigator"));
    tabs->addTab(optionsTab_, QStringLiteral("Options"));
    layout->addWidget(tabs, 1);
    runPanel_ = new RunPanel(state_, panel);
    layout->addWidget(runPanel_);
    return panel;
}

QWidget* MainWindow::MakeRightPanel() {
    auto* panel = new QWidget(this);
    // With collapsing off, this 60-pixel minimum keeps the editor side from disappearing when the
    // splitter is dragged.
    panel->setMinimumWidth(kSplitterMinimum);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolArea = new QWidget(panel);
    toolArea->setFixedHeight(kToolAreaHeight);
    toolArea->setProperty(kHelpTopic, kHelpToolArea);
    auto* toolLayout = new QVBoxLayout(toolArea);
    toolLayout->setContentsMargins(0, 0, 0, 2);
    auto* toolBar = new QToolBar(toolArea);
    toolBar->setIconSize(QSize(22, 22));
    actions_->FillToolBar(*toolBar);
    toolLayout->addWidget(toolBar);
    textTools_ = new TextToolRow(state_, toolArea);
    toolLayout->addWidget(textTools_);
    layout->addWidget(toolArea);
    editor_ = new ListEditor(panel);
    editor_->setProperty(kHelpTopic, kHelpEditor);
    // The pop-up menu is parented to the editor, so it lives exactly as long as the editor.
    editor_->SetPopupMenu(actions_->EditorMenu(editor_));
    layout->addWidget(editor_, 1);
    return panel;
}

void MainWindow::MakeStatusBar() {
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setMinimumWidth(kStatusPanelWidths[i]);
        statusPanels_[i] = label;
    }
    // Panel 0 gets a fixed width of 130; panel 1 gets stretch factor 1 and fills whatever width
    // remains.
    statusPanels_[0]->setFixedWidth(kStatusPanelWidths[0]);
    statusBar()->addWidget(statusPanels_[0]);
    statusBar()->addWidget(statusPanels_[1], 1);
}

// Must run after MakeRightPanel, because it reads editor_.
void MainWindow::ConnectEditorCommands() {
    const MainActions& a = *actions_;
    ListEditor* editor = editor_;
    connect(a[Command::Cut], &QAction::triggered, editor, &QPlainTextEdit::cut);
    connect(a[Command::Copy], &QAction::triggered, editor, &QPlainTextEdit::copy);
    connect(a[Command::Paste], &QAction::triggered, editor, &QPlainTextEdit::paste);
    connect(a[Command::SelectAll], &QAction::triggered, editor, &QPlainTextEdit::selectAll);
    connect(a[Command::Undo], &QAction::triggered, editor, &QPlainTextEdit::undo);
    // Cut and Copy follow whether the editor has a selection, and Undo follows the editor's undo
    // stack. Paste and Select All stay enabled.
    connect(editor, &QPlainTextEdit::copyAvailable, a[Command::Cut], &QAction::setEnabled);
    connect(editor, &QPlainTextEdit::copyAvailable, a[Command::Copy], &QAction::setEnabled);
    connect(editor, &QPlainTextEdit::undoAvailable, a[Command::Undo], &QAction::setEnabled);
    a[Command::Paste]->setEnabled(true);
    a[Command::SelectAll]->setEnabled(true);
}

// `panel` must be 0 or 1; it indexes the two-element array with no bounds check.
void MainWindow::SetStatusPanel(int panel, const QString& text) {
    statusPanels_[panel]->setText(text);
}

QString MainWindow::StatusPanel(int panel) const {
    return statusPanels_[panel]->text();
}

void MainWindow::ApplyStoredSize() {
    // Resizing first gives frameGeometry the stored size to centre. For example, an 800×600 frame
    // on an available area centred at (960, 520) moves to the top-left point (560, 220).
    resize(state_.Width(), state_.Height());
    // When there is no primary screen, the window keeps its default position.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Maximising comes last, so the centred normal geometry is the one restored when the window is
    // un-maximised.
    if (state_.Maximized()) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::StoreSize() {
    state_.SetMaximized(isMaximized());
    state_.SetWindowSize(width(), height());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // A key travels from the focused control up to the window; it is looked at once, where it
    // starts, and only when it is pressed in this window.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // Each key press is delivered to the focused widget and then to its parents, and the filter
    // sees every delivery. Keeping only the one at the focused widget handles each press once.
    // Keys aimed at other top-level windows are ignored.
    if (!widget || widget->window() != this || (focus && widget != focus)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        Q_EMIT abortRequested();
    } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() &&
               !editor_->isAncestorOf(widget) && widget != editor_) {
        Q_EMIT okRequested();
    }
    // Always returns false, so the key still reaches its control after the signals have been
    // raised.
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The size is stored before closing is emitted, so the settings saved by listeners include it.
    // The close is always accepted.
    StoreSize();
    Q_EMIT closing();
    event->accept();
}

}  // namespace tabulo::gui
