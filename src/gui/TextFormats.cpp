#include "gui/TextFormats.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include "gui/TextPositions.h"

namespace tabulo::gui {

namespace {

// Appends the paragraph's runs; an empty paragraph sets the block's character format so text
// typed there takes its style.
void InsertRuns(QTextCursor& cursor, const Paragraph& paragraph, const std::vector<QTextCharFormat>& formats) {
    for (const TextRun& run : paragraph.runs) {
        const std::size_t style = static_cast<std::size_t>(run.style) < formats.size() ? run.style : 0;
        if (run.text.empty()) {
            cursor.setCharFormat(formats[style]);
        } else {
            cursor.insertText(ToBlockText(run.text), formats[style]);
        }
    }
}

bool SingleRun(const Paragraph& p) {
    return p.runs.size() == 1 && !p.runs.front().text.empty();
}

}  // namespace

QColor ToQColor(Color color) {
    const Color rgb = ResolveColor(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

QTextCharFormat CharFormatOf(const TextStyle& style, int number) {
    QTextCharFormat format;
    format.setFontFamilies({ToQString(style.fontName)});
    format.setFontPointSize(style.size);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strikeOut);
    format.setForeground(ToQColor(style.color));
    if (style.backColor != kColorNone) format.setBackground(ToQColor(style.backColor));
    format.setProperty(kTextStyleProperty, number);
    return format;
}

std::vector<QTextCharFormat> CharFormatsOf(const std::vector<TextStyle>& styles) {
    std::vector<QTextCharFormat> formats;
    formats.reserve(styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i)
        formats.push_back(CharFormatOf(styles[i], static_cast<int>(i)));
    return formats;
}

int StyleOf(const QTextCharFormat& format, int fallback) {
    return format.hasProperty(kTextStyleProperty) ? format.intProperty(kTextStyleProperty) : fallback;
}

void ApplyMargins(QTextDocument& target, const Document& source) {
    QTextFrame* root = target.rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setLeftMargin(source.LeftMargin());
    format.setRightMargin(source.RightMargin());
    format.setBottomMargin(source.BottomMargin());
    format.setTopMargin(kTopMargin);
    root->setFrameFormat(format);
}

void InsertParagraphs(QTextCursor& cursor, const Document& source, std::size_t first, std::size_t count,
                      const std::vector<QTextCharFormat>& formats) {
    const std::vector<Paragraph>& paragraphs = source.Paragraphs();
    // Neighbouring paragraphs of one run in one style go in as one text: Qt makes the blocks
    // itself, several times faster than a call per paragraph.
    QString batch;
    int batchStyle = -1;
    auto flush = [&] {
        if (batchStyle >= 0) cursor.insertText(batch, formats[static_cast<std::size_t>(batchStyle)]);
        batch.clear();
        batchStyle = -1;
    };
    for (std::size_t i = first; i < first + count; ++i) {
        const Paragraph& p = paragraphs[i];
        const bool breakBefore = i > first;
        if (SingleRun(p) && static_cast<std::size_t>(p.runs.front().style) < formats.size()) {
            if (batchStyle != p.runs.front().style) flush();
            if (breakBefore) batch += QChar(QChar::ParagraphSeparator);
            batch += ToBlockText(p.runs.front().text);
            batchStyle = p.runs.front().style;
            continue;
        }
        flush();
        if (breakBefore) cursor.insertBlock();
        InsertRuns(cursor, p, formats);
    }
    flush();
}

std::unique_ptr<QTextDocument> BuildTextDocument(const Document& source) {
    auto target = std::make_unique<QTextDocument>();
    target->setUndoRedoEnabled(false);
    ApplyMargins(*target, source);
    const std::vector<QTextCharFormat> formats = CharFormatsOf(source.TextStyles());
    QTextCursor cursor(target.get());
    // Text typed into an empty list is normal text.
    cursor.setBlockCharFormat(formats[kNormalText]);
    cursor.beginEditBlock();
    InsertParagraphs(cursor, source, 0, source.Paragraphs().size(), formats);
    cursor.endEditBlock();
    target->setUndoRedoEnabled(true);
    // Each block's layout object is made here, on the builder's thread: the editor makes the
    // missing ones when it takes the document, which for a long list stalls the window.
    for (QTextBlock block = target->begin(); block.isValid(); block = block.next())
        block.layout();
    return target;
}

}  // namespace tabulo::gui
