#pragma once

#include <QWidget>

#include "platform/Signal.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace tabulo {
class MainWindowState;
}

namespace tabulo::gui {

// The panel under the navigator: the file filter, recursion with its depth, and "&OK".
class RunPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit RunPanel(MainWindowState& state, QWidget* parent = nullptr);

    QPushButton* OkButton() const { return ok_; }
    QComboBox* FilterCombo() const { return filter_; }

  Q_SIGNALS:
    void okClicked();

  private:
    void Refresh();

    MainWindowState& state_;
    Subscription stateChanged_;
    QComboBox* filter_;
    QCheckBox* cbRecurse_;
    QSpinBox* levels_;
    QCheckBox* cbRecurseAll_;
    QPushButton* ok_;
};

}  // namespace tabulo::gui
