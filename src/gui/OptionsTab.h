#pragma once

#include <QWidget>

#include "platform/Signal.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tabulo {
class MainWindowState;
class ModeModel;
}  // namespace tabulo

namespace tabulo::gui {

class MainActions;

// The "Options" tab: the Include box (simple mode) or the pattern box (advanced mode), sort
// order, column size, exclusions and "&More Options", bound to the main window's state and its
// mode model.
class OptionsTab final : public QWidget {
    Q_OBJECT

  public:
    OptionsTab(MainWindowState& state, ModeModel& mode, const MainActions& actions, QWidget* parent = nullptr);

  Q_SIGNALS:
    void advancedClicked();      // "&Advanced" (simple mode)
    void editAdvancedClicked();  // "&Edit" (advanced mode)
    void exclusionsClicked();    // "Exclusions"

  private:
    // Shows the models as they are; runs at every change of them.
    void Refresh();
    QGroupBox* MakeIncludeBox();
    QGroupBox* MakePatternBox();
    QWidget* MakeSortRow();

    MainWindowState& state_;
    ModeModel& mode_;
    Subscription stateChanged_;
    Subscription modeChanged_;

    QGroupBox* includeBox_ = nullptr;  // GroupBox1
    QCheckBox* cbInclDate_ = nullptr;
    QCheckBox* cbInclTime_ = nullptr;
    QCheckBox* cbInclSize_ = nullptr;
    QCheckBox* cbAttr_ = nullptr;
    QPushButton* btnAdvanced_ = nullptr;
    QGroupBox* patternBox_ = nullptr;  // GroupBox2
    QLineEdit* edPattern_ = nullptr;
    QPushButton* btnEditAdvanced_ = nullptr;
    QPushButton* btnSimple_ = nullptr;
    QComboBox* sortCombo_ = nullptr;
    QRadioButton* rbAscending_ = nullptr;
    QRadioButton* rbDescending_ = nullptr;
    QSpinBox* seMaxLength_ = nullptr;
    QPushButton* btnSetExclusions_ = nullptr;
    QCheckBox* cbEnableExclusions_ = nullptr;
    QPushButton* btnMoreOptions_ = nullptr;
};

}  // namespace tabulo::gui
