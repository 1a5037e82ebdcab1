#pragma once

#include <QWidget>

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

    void Refresh();

  Q_SIGNALS:
    // The user chose a font name, size or colour.
    void fontChosen();

  private:
    void ChooseColor();

    MainWindowState& state_;
    QFontComboBox* fontName_;
    QComboBox* fontSize_;
    QToolButton* color_;
    QCheckBox* useAsDefault_;
};

}  // namespace tabulo::gui
