/*
 * Builds the font row's controls (family, size, colour, "Use as default") and writes each user
 * choice into MainWindowState. After a family, size or colour choice it emits `fontChosen`.
 * Refresh shows the state again after every change of the state. Family and size react to
 * `activated`, which fires only on user choices, so Refresh's own updates are not read back. The
 * family box is also signal-blocked while it is set.
 */
#include "gui/TextToolRow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/MainWindowState.h"
#include "gui/TextFormats.h"
#include "gui/TextPositions.h"

namespace tabulo::gui {

namespace {

// Sample sentence shown in the chosen family in the family box's tooltip.
const QString kPreview = QStringLiteral("The quick brown fox jumps over the lazy dog");

// The colour button's face: a bar of the chosen colour under a letter.
QIcon ColorIcon(const QColor& color) {
    // A transparent 16 by 16 image: the letter sits in the top 14 rows, lifted by 2 pixels, and
    // the colour fills rows 12 to 15.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawText(QRect(0, -2, 16, 14), Qt::AlignCenter, QStringLiteral("A"));
    painter.fillRect(QRect(1, 12, 14, 4), color);
    return QIcon(pixmap);
}

// Packs the colour as red in the low byte, green next and blue above. For example, (255, 0, 0)
// gives 0x0000FF and (0, 0, 255) gives 0xFF0000.
std::uint32_t ToColorRef(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace

TextToolRow::TextToolRow(MainWindowState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      fontName_(new QFontComboBox(this)),
      fontSize_(new QComboBox(this)),
      color_(new QToolButton(this)),
      useAsDefault_(new QCheckBox(QStringLiteral("Use as default"), this)) {
    // Only scalable families are listed, and the box is not editable, so only a listed family can
    // be picked.
    fontName_->setFontFilters(QFontComboBox::ScalableFonts);
    fontName_->setEditable(false);
    // Item i shows `kFontSizes[i]`; the size index the state takes and gives back counts in the
    // same order.
    for (const int size : MainWindowState::kFontSizes)
        fontSize_->addItem(QString::number(size));
    color_->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(fontName_);
    layout->addWidget(fontSize_);
    layout->addWidget(color_);
    layout->addWidget(useAsDefault_);
    layout->addStretch(1);

    connect(fontName_, &QComboBox::activated, this, [this] {
        state_.Set(&ListSettings::FontName, ToUtf8(fontName_->currentText()));
        Q_EMIT fontChosen();
    });
    connect(fontSize_, &QComboBox::activated, this, [this](int index) {
        state_.SetFontSizeIndex(index);
        Q_EMIT fontChosen();
    });
    connect(color_, &QToolButton::clicked, this, &TextToolRow::ChooseColor);
    connect(useAsDefault_, &QCheckBox::clicked, this,
            [this](bool on) { state_.Set(&ListSettings::UseDefaultFont, on); });
    stateChanged_ = state_.changed.Connect([this] { Refresh(); });
    Refresh();
}

void TextToolRow::ChooseColor() {
    // The dialog opens on the current colour. Cancelling returns an invalid colour, which changes
    // nothing and emits nothing.
    const QColor chosen = QColorDialog::getColor(ToQColor(state_.Settings().FontColor), this);
    if (!chosen.isValid()) return;
    state_.Set(&ListSettings::FontColor, ToColorRef(chosen));
    Q_EMIT fontChosen();
}

void TextToolRow::Refresh() {
    const QSignalBlocker blockName(fontName_);
    // No name selects no font; a font the system does not have under its name shows as the font
    // that stands in for it.
    const QString name = ToQString(state_.Settings().FontName);
    if (name.isEmpty()) {
        // Index -1 clears the selection.
        fontName_->setCurrentIndex(-1);
    } else {
        // QFontInfo gives the family the system actually matched for the name, and that family is
        // what gets selected.
        fontName_->setCurrentFont(QFont(QFontInfo(QFont(name)).family()));
    }
    // The tooltip is rich text that shows the preview sentence in the named family.
    fontName_->setToolTip(QStringLiteral("<span style=\"font-family:'%1'\">%2</span>").arg(name, kPreview));
    fontSize_->setCurrentIndex(state_.FontSizeIndex());
    color_->setIcon(ColorIcon(ToQColor(state_.Settings().FontColor)));
    useAsDefault_->setChecked(state_.Settings().UseDefaultFont);
}

}  // namespace tabulo::gui
