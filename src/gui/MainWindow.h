#pragma once

#include <QMainWindow>

class QLabel;
class QSplitter;
class QTabWidget;

namespace tabulo {
class MainWindowState;
class ModeModel;
}  // namespace tabulo

namespace tabulo::gui {

class ListEditor;
class MainActions;
class NavigatorView;
class OptionsTab;
class RunPanel;
class StatusWindow;
class TextToolRow;

// The main window "Tabulo Pro": the navigator and options tabs with the run panel on the left, the
// tool bar, text tool row and list editor on the right, the menus and a two-panel status bar. It
// only lays out and binds its parts; what the commands do is connected by the program
// (DesktopProgram) through the actions and signals here.
class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(MainWindowState& state, ModeModel& mode, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainActions& Actions() const { return *actions_; }
    ListEditor& Editor() const { return *editor_; }
    NavigatorView& Navigator() const { return *navigator_; }
    RunPanel& Panel() const { return *runPanel_; }
    OptionsTab& Options() const { return *optionsTab_; }
    TextToolRow& TextTools() const { return *textTools_; }
    StatusWindow& Status() const { return *statusWindow_; }

    // A status bar panel: 0 the state ("Ready"), 1 progress and counts.
    void SetStatusPanel(int panel, const QString& text);
    QString StatusPanel(int panel) const;

    // The stored size and maximised state, applied before the window is first shown (centred), and
    // taken back when it closes.
    void ApplyStoredSize();
    void StoreSize();

  Q_SIGNALS:
    // Enter pressed anywhere in the window but in the editor, or "&OK" clicked.
    void okRequested();
    // Esc pressed anywhere in the window.
    void abortRequested();
    // The window is about to close; the settings are stored now.
    void closing();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* MakeLeftPanel();
    QWidget* MakeRightPanel();
    void MakeStatusBar();
    void ConnectEditorCommands();

    MainWindowState& state_;
    ModeModel& mode_;
    MainActions* actions_;
    NavigatorView* navigator_ = nullptr;
    OptionsTab* optionsTab_ = nullptr;
    RunPanel* runPanel_ = nullptr;
    TextToolRow* textTools_ = nullptr;
    ListEditor* editor_ = nullptr;
    StatusWindow* statusWindow_ = nullptr;
    QLabel* statusPanels_[2] = {nullptr, nullptr};
};

}  // namespace tabulo::gui
