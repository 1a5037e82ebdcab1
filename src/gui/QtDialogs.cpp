/*
 * Carries out the program's message, question and file-choice requests with Qt dialogs that are
 * modal to owner_. It translates the program's icon, button and answer enums into Qt's values and
 * back. It converts UTF-8 strings with ToQString and ToUtf8. It also turns the program's
 * pipe-separated filter list into Qt name filters, plus a parallel list of default extensions.
 */
#include "gui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui/TextPositions.h"

namespace tabulo::gui {

namespace {

// The program writes line breaks as CR or CR LF; a message box breaks lines at LF.
QString MessageText(const std::string& text) {
    QString shown = ToQString(text);
    // CR LF must be replaced before a lone CR. Done the other way round, "a\r\nb" would become
    // "a\n\nb", with an extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString Caption(const std::string& caption) {
    // An empty caption falls back to the application's display name.
    return caption.empty() ? QApplication::applicationDisplayName() : ToQString(caption);
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    // MessageIcon::None, and any value outside the enum, show no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(DialogAnswer answer) {
    switch (answer) {
        case DialogAnswer::Ok:
            return QMessageBox::Ok;
        case DialogAnswer::Cancel:
            return QMessageBox::Cancel;
        case DialogAnswer::Yes:
            return QMessageBox::Yes;
        case DialogAnswer::No:
            return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons ButtonsOf(DialogButtons buttons) {
    switch (buttons) {
        case DialogButtons::Ok:
            return QMessageBox::Ok;
        case DialogButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case DialogButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case DialogButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// "Text file (*.txt)|*.txt|Rich text format (*.rtf)|*.rtf" as Qt's name filters, and the
// extension of each.
struct NameFilters {
    QStringList filters;
    QStringList extensions;
};

NameFilters NameFiltersOf(const std::string& filterList) {
    NameFilters result;
    const QStringList parts = ToQString(filterList).split(QLatin1Char('|'));
    // The list alternates description and patterns. "Text|*.txt|Rich|*.rtf" gives i = 0 and i = 2,
    // and a trailing unpaired part is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        // Qt separates the patterns within a filter by spaces, so "*.txt;*.log" becomes "*.txt
        // *.log".
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses. "Text file" with "*.txt" becomes "Text file
        // (*.txt)", while a description that already contains its patterns is kept as it is.
        result.filters << (description.contains(patterns) ? description : description + " (" + patterns + ")");
        const QString first = patterns.section(QLatin1Char(' '), 0, 0);
        // Only a first pattern of the form "*.ext" yields an extension: "*.txt" gives "txt", and
        // "*.*" or "*" give an empty string. Each entry lines up by index with its filter.
        result.extensions << (first.startsWith(QStringLiteral("*.")) && first.indexOf(QLatin1Char('*'), 1) < 0
                                  ? first.mid(2)
                                  : QString());
    }
    return result;
}

}  // namespace

void QtDialogs::Show(const UserMessage& message) {
    // A message has just an Ok button; exec blocks until the box is closed.
    QMessageBox box(IconOf(message.icon), Caption(message.caption), MessageText(message.text), QMessageBox::Ok, owner_);
    box.exec();
}

DialogAnswer QtDialogs::Ask(const UserMessage& question, DialogButtons buttons, DialogAnswer defaultButton) {
    QMessageBox box(IconOf(question.icon), Caption(question.caption), MessageText(question.text), ButtonsOf(buttons),
                    owner_);
    box.setDefaultButton(ButtonOf(defaultButton));
    const int pressed = box.exec();
    // A Cancel press, or closing the box, lands in default and is resolved below according to the
    // buttons shown.
    switch (pressed) {
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        case QMessageBox::Ok:
            return DialogAnswer::Ok;
        default:
            break;
    }
    // Esc or closing the box: Cancel where there is one, else No, else Ok.
    if (buttons == DialogButtons::YesNo) return DialogAnswer::No;
    if (buttons == DialogButtons::Ok) return DialogAnswer::Ok;
    return DialogAnswer::Cancel;
}

std::optional<FileChoice> QtDialogs::ChooseFileToSave(const FileDialogSetup& setup) {
    return ChooseFile(setup, true);
}

std::optional<FileChoice> QtDialogs::ChooseFileToOpen(const FileDialogSetup& setup) {
    return ChooseFile(setup, false);
}

std::optional<FileChoice> QtDialogs::ChooseFile(const FileDialogSetup& setup, bool save) {
    QFileDialog dialog(owner_, ToQString(setup.caption), ToQString(setup.folder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name; opening accepts only a file that exists.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const NameFilters filters = NameFiltersOf(setup.filterList);
    // An empty or unpaired filter list leaves Qt's default filter in place.
    if (!filters.filters.isEmpty()) dialog.setNameFilters(filters.filters);
    // A name typed without an extension gets the selected filter's, else the default one.
    const QString fallback = ToQString(setup.defaultExtension);
    // The selected filter's extension is used when it has one; an unknown filter or an empty
    // extension falls back to the setup's default.
    auto suffixFor = [&filters, fallback](const QString& filter) {
        const qsizetype index = filters.filters.indexOf(filter);
        return index >= 0 && !filters.extensions[index].isEmpty() ? filters.extensions[index] : fallback;
    };
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const qsizetype index = filters.filters.indexOf(dialog.selectedNameFilter());
    // The filter number is 1-based, so the second filter gives 2. A filter not found in the list
    // counts as 1.
    return FileChoice{ToUtf8(dialog.selectedFiles().constFirst()), index < 0 ? 1 : static_cast<int>(index) + 1};
}

std::optional<std::string> QtDialogs::ChooseFolder(const std::string& caption, const std::string& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(owner_, ToQString(caption), ToQString(startFolder));
    // Cancelling the folder dialog returns an empty string, which becomes nullopt.
    if (folder.isEmpty()) return std::nullopt;
    return ToUtf8(folder);
}

void QtDialogs::Beep() {
    QApplication::beep();
}

}  // namespace tabulo::gui
