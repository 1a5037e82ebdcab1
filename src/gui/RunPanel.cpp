/*
 * Builds the run panel's controls and binds each one to a field of the shared MainWindowState. The
 * user's edits go into the state through `state_.Set`, and every change of the state comes back
 * through Refresh, which also fills the controls once at construction. Refresh blocks the combo's
 * and spin box's signals while it writes, so its updates are not sent back as new edits. The check
 * boxes need no blocker, since `clicked` fires only on user clicks and not on `setChecked`.
 */
#include "gui/RunPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/MainWindowState.h"
#include "gui/TextPositions.h"

namespace tabulo::gui {

namespace {

// Preset filters offered in the combo. Each entry is one or more patterns separated by semicolons,
// and each is read as Latin-1.
const char* const kFilters[] = {"*.*",
                                "*.zip;*.lzw;*.tar",
                                "*.gif;*.jpg;*.tif;*.psd",
                                "*.mp3;*.mp;*.mpeg",
                                "*.doc;*.txt;*.wri",
                                "*.htm;*.html;*.shtml;*.dhtml;*.asp;*.aspx",
                                "*.exe;*.com;*.bat;*.cmd;*.pif;*.dll"};

}  // namespace

RunPanel::RunPanel(MainWindowState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      filter_(new QComboBox(this)),
      cbRecurse_(new QCheckBox(QStringLiteral("&Recurse subfolders:"), this)),
      levels_(new QSpinBox(this)),
      cbRecurseAll_(new QCheckBox(QStringLiteral("All &levels"), this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)) {
    // Editable so any pattern can be typed. NoInsert keeps typed text out of the item list, while
    // the text still reaches the state through `currentTextChanged`.
    filter_->setEditable(true);
    filter_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : kFilters)
        filter_->addItem(QString::fromLatin1(item));
    // Recursion depth runs from 0 to 1000.
    levels_->setRange(0, 1000);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The filter spans all four columns of row 0. The stretch on column 3 takes up any extra
    // width.
    layout->addWidget(filter_, 0, 0, 1, 4);
    layout->addWidget(cbRecurse_, 1, 0);
    layout->addWidget(levels_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("levels"), this), 1, 2);
    layout->addWidget(cbRecurseAll_, 2, 0);
    layout->addWidget(ok_, 2, 1, 1, 3, Qt::AlignRight);
    layout->setColumnStretch(3, 1);

    // Fires on every keystroke in the edit line, so the state's filter follows the typing.
    connect(filter_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { state_.Set(&ListSettings::Filter, ToUtf8(text)); });
    connect(cbRecurse_, &QCheckBox::clicked, this, [this](bool on) { state_.Set(&ListSettings::IncludeFolders, on); });
    connect(levels_, &QSpinBox::valueChanged, this, [this](int value) { state_.Set(&ListSettings::Levels, value); });
    connect(cbRecurseAll_, &QCheckBox::clicked, this, [this](bool on) { state_.Set(&ListSettings::RecurseAll, on); });
    connect(ok_, &QPushButton::clicked, this, &RunPanel::okClicked);
    // Each later change of the state refreshes the controls. The call below fills them before any
    // change has happened.
    stateChanged_ = state_.changed.Connect([this] { Refresh(); });
    Refresh();
}

void RunPanel::Refresh() {
    const QSignalBlocker blockFilter(filter_);
    const QSignalBlocker blockLevels(levels_);
    const QString filter = ToQString(state_.Settings().Filter);
    // The edit text is set only when it differs, so a refresh that echoes the user's own typing
    // leaves the edit line and its cursor alone.
    if (filter_->currentText() != filter) filter_->setEditText(filter);
    cbRecurse_->setChecked(state_.Settings().IncludeFolders);
    levels_->setValue(state_.Settings().Levels);
    // The depth box and the "All levels" box are enabled as the state decides.
    levels_->setEnabled(state_.LevelsEnabled());
    cbRecurseAll_->setChecked(state_.Settings().RecurseAll);
    cbRecurseAll_->setEnabled(state_.RecurseAllEnabled());
}

}  // namespace tabulo::gui
