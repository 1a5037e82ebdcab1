#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tabulo::gui {

// The "Scanning ..." window shown while a list is made: the program's icon and version, the
// folder being scanned (shortened to fit) and "&Cancel". Cancel and Esc ask the run to stop.
class StatusWindow final : public QDialog {
    Q_OBJECT

  public:
    explicit StatusWindow(QWidget* parent = nullptr);

    void SetVersionLabel(const QString& text);
    void SetDirLabel(const QString& path);
    QString DirLabel() const { return dirPath_; }

  Q_SIGNALS:
    void cancelRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

  private:
    void ShowDirLabel();

    QLabel* versionLabel_;
    QLabel* dirLabel_;
    QPushButton* cancel_;
    QString dirPath_;
};

}  // namespace tabulo::gui
