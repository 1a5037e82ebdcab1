#pragma once

#include <QWidget>

#include "platform/Signal.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QToolButton;

namespace tabulo {
class MainWindowState;
}

namespace tabulo::gui {

// The row under the tool bar: the list's font name, size and colour and "Use as default".
class TextToolRow final : public QWidget {
    Q_OBJECT

  public:
    explicit TextToolRow(MainWindowState& state, QWidget* parent = nullptr);

  Q_SIGNALS:
    // The user chose a font name, size or colour.
    void fontChosen();

  private:
    void ChooseColor();
    void Refresh();

    MainWindowState& state_;
    Subscription stateChanged_;
    QFontComboBox* fontName_;
    QComboBox* fontSize_;
    QToolButton* color_;
    QCheckBox* useAsDefault_;
};

}  // namespace tabulo::gui
