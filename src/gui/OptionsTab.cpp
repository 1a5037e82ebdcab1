/*
 * Builds the Options tab's controls and keeps them in step with MainWindowState and ModeModel.
 * User input writes straight into one of the models. Both models' changed subscriptions call
 * Refresh, which rewrites every control from the models. The check boxes, radio buttons, combo box
 * and line edit listen only to user-driven signals (clicked, activated, textEdited), so Refresh
 * setting them does not feed back into the models. The spin box's valueChanged also fires on
 * setValue, which is why Refresh blocks its signals.
 */
#include "gui/OptionsTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/MainWindowState.h"
#include "app/ModeModel.h"
#include "gui/Bindings.h"
#include "gui/MainActions.h"
#include "gui/TextPositions.h"

namespace tabulo::gui {

OptionsTab::OptionsTab(MainWindowState& state, ModeModel& mode, const MainActions& actions, QWidget* parent)
    : QWidget(parent), state_(state), mode_(mode) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeIncludeBox());
    layout->addWidget(MakePatternBox());
    layout->addWidget(MakeSortRow());

    auto* columns = new QHBoxLayout;
    columns->addWidget(new QLabel(QStringLiteral("Max column size:"), this));
    seMaxLength_ = new QSpinBox(this);
    // Values run from 8 to 255 in steps of 5. A stored value outside that range, such as 300,
    // shows as 255 in Refresh, but the state keeps 300, because the clamped value is set while
    // signals are blocked.
    seMaxLength_->setRange(8, 255);
    seMaxLength_->setSingleStep(5);
    columns->addWidget(seMaxLength_);
    columns->addStretch(1);
    layout->addLayout(columns);

    auto* exclusions = new QHBoxLayout;
    btnSetExclusions_ = new QPushButton(QStringLiteral("Exclusions"), this);
    cbEnableExclusions_ = new QCheckBox(QStringLiteral("Enable exclusions"), this);
    exclusions->addWidget(btnSetExclusions_);
    exclusions->addWidget(cbEnableExclusions_);
    exclusions->addStretch(1);
    layout->addLayout(exclusions);

    btnMoreOptions_ = new QPushButton(QStringLiteral("&More Options"), this);
    auto* more = new QHBoxLayout;
    more->addWidget(btnMoreOptions_);
    more->addStretch(1);
    layout->addLayout(more);
    layout->addStretch(1);

    connect(seMaxLength_, &QSpinBox::valueChanged, this,
            [this](int value) { state_.Set(&ListSettings::MaxLength, value); });
    connect(cbEnableExclusions_, &QCheckBox::clicked, this,
            [this](bool on) { state_.Set(&ListSettings::Exclusions, on); });
    connect(btnSetExclusions_, &QPushButton::clicked, this, &OptionsTab::exclusionsClicked);
    BindToAction(btnMoreOptions_, actions[Command::MoreOptions]);
    // The Advanced and Exclusions windows come with their own change; until then their buttons
    // have nothing to open.
    btnAdvanced_->setEnabled(false);
    btnEditAdvanced_->setEnabled(false);
    btnSetExclusions_->setEnabled(false);
    // Any change in either model rebuilds the whole tab; the kind of mode change is ignored.
    stateChanged_ = state_.changed.Connect([this] { Refresh(); });
    modeChanged_ = mode_.changed.Connect([this](ModeChange) { Refresh(); });
    // The first Refresh runs only after every control has been created, because Refresh touches
    // all of them.
    Refresh();
}

QGroupBox* OptionsTab::MakeIncludeBox() {
    includeBox_ = new QGroupBox(QStringLiteral("Include"), this);
    cbInclDate_ = new QCheckBox(QStringLiteral("Date"), includeBox_);
    cbInclTime_ = new QCheckBox(QStringLiteral("Time"), includeBox_);
    cbInclSize_ = new QCheckBox(QStringLiteral("Size"), includeBox_);
    cbAttr_ = new QCheckBox(QStringLiteral("Attributes"), includeBox_);
    btnAdvanced_ = new QPushButton(QStringLiteral("&Advanced"), includeBox_);
    auto* grid = new QGridLayout(includeBox_);
    grid->addWidget(cbInclDate_, 0, 0);
    grid->addWidget(cbInclTime_, 0, 1);
    grid->addWidget(cbInclSize_, 1, 0);
    grid->addWidget(cbAttr_, 1, 1);
    grid->addWidget(btnAdvanced_, 2, 0, 1, 2, Qt::AlignLeft);
    // The clicked signal fires only on user input, so Refresh's setChecked calls do not echo back
    // into the mode model.
    connect(cbInclDate_, &QCheckBox::clicked, this, [this](bool on) { mode_.SetInclDate(on); });
    connect(cbInclTime_, &QCheckBox::clicked, this, [this](bool on) { mode_.SetInclTime(on); });
    connect(cbInclSize_, &QCheckBox::clicked, this, [this](bool on) { mode_.SetInclSize(on); });
    connect(cbAttr_, &QCheckBox::clicked, this, [this](bool on) { mode_.SetAttr(on); });
    connect(btnAdvanced_, &QPushButton::clicked, this, &OptionsTab::advancedClicked);
    return includeBox_;
}

QGroupBox* OptionsTab::MakePatternBox() {
    patternBox_ = new QGroupBox(QStringLiteral("Include"), this);
    edPattern_ = new QLineEdit(patternBox_);
    btnEditAdvanced_ = new QPushButton(QStringLiteral("&Edit"), patternBox_);
    btnSimple_ = new QPushButton(QStringLiteral("&Simple"), patternBox_);
    auto* layout = new QGridLayout(patternBox_);
    layout->addWidget(edPattern_, 0, 0, 1, 3);
    layout->addWidget(btnEditAdvanced_, 1, 0);
    layout->addWidget(btnSimple_, 1, 1);
    layout->setColumnStretch(2, 1);
    // textEdited fires only for typing. The model's change then comes back through Refresh, which
    // leaves the text alone because it already matches.
    connect(edPattern_, &QLineEdit::textEdited, this,
            [this](const QString& text) { mode_.SetPatternText(ToUtf8(text)); });
    connect(btnEditAdvanced_, &QPushButton::clicked, this, &OptionsTab::editAdvancedClicked);
    connect(btnSimple_, &QPushButton::clicked, this, [this] { mode_.btnSimpleClick(); });
    return patternBox_;
}

QWidget* OptionsTab::MakeSortRow() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    sortCombo_ = new QComboBox(box);
    sortCombo_->addItems(
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date"), QStringLiteral("Extension")});
    rbAscending_ = new QRadioButton(QStringLiteral("Ascending"), box);
    rbDescending_ = new QRadioButton(QStringLiteral("Descending"), box);
    // Both may be unchecked (a stored pair of zeros), so they are not an exclusive group.
    rbAscending_->setAutoExclusive(false);
    rbDescending_->setAutoExclusive(false);
    layout->addWidget(new QLabel(QStringLiteral("Sort by"), box), 0, 0);
    layout->addWidget(sortCombo_, 0, 1);
    layout->addWidget(rbAscending_, 1, 1);
    layout->addWidget(rbDescending_, 2, 1);
    layout->setColumnStretch(2, 1);
    // activated fires only for a user's choice. The item index is passed as the sort index: Name
    // 0, Size 1, Date 2, Extension 3.
    connect(sortCombo_, &QComboBox::activated, this, [this](int index) { state_.SetSortIndex(index); });
    connect(rbAscending_, &QRadioButton::clicked, this, [this] { state_.SetAscending(true); });
    connect(rbDescending_, &QRadioButton::clicked, this, [this] { state_.SetDescending(true); });
    return box;
}

void OptionsTab::Refresh() {
    const QSignalBlocker blockSpin(seMaxLength_);
    // Advanced mode shows the pattern box and hides the Include box; simple mode does the reverse.
    const bool advanced = mode_.AdvancedMode();
    includeBox_->setVisible(!advanced);
    patternBox_->setVisible(advanced);
    // A single flag from the state enables or disables the include check boxes and all the sort
    // controls together.
    const bool enabled = state_.SortAndIncludeEnabled();
    cbInclDate_->setChecked(mode_.InclDate());
    cbInclTime_->setChecked(mode_.InclTime());
    cbInclSize_->setChecked(mode_.InclSize());
    cbAttr_->setChecked(mode_.Attr());
    cbInclDate_->setEnabled(enabled);
    // Time needs both the common flag and the mode model's own permission to be enabled.
    cbInclTime_->setEnabled(enabled && mode_.InclTimeEnabled());
    cbInclSize_->setEnabled(enabled);
    cbAttr_->setEnabled(enabled);
    const QString pattern = ToQString(mode_.PatternText());
    // The text is replaced only when it differs, so typing that round-trips through the model does
    // not reset the cursor.
    if (edPattern_->text() != pattern) edPattern_->setText(pattern);
    sortCombo_->setCurrentIndex(state_.SortIndex());
    rbAscending_->setChecked(state_.Ascending());
    // The two radio buttons are set independently from the state, so both can show unchecked.
    rbDescending_->setChecked(state_.Settings().Descending);
    sortCombo_->setEnabled(enabled);
    rbAscending_->setEnabled(enabled);
    rbDescending_->setEnabled(enabled);
    seMaxLength_->setValue(state_.Settings().MaxLength);
    cbEnableExclusions_->setChecked(state_.Settings().Exclusions);
}

}  // namespace tabulo::gui
