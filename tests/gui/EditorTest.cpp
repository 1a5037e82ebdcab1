// The editor and the core document stay one text: what is typed reaches the core at the right
// byte, and what the program changes in the core reaches the editor.
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <random>

#include "GuiTestMain.h"
#include "document/Document.h"
#include "gui/DocumentMirror.h"
#include "gui/ListEditor.h"
#include "gui/TextFormats.h"
#include "gui/TextPositions.h"

using namespace tabulo;
using namespace tabulo::gui;

namespace {

// Paragraphs as text and runs of one style, neighbours of one style merged, empty runs dropped.
using Shown = std::vector<std::vector<std::pair<std::string, int>>>;

// Extends the last run when the style matches, so runs split differently on the two sides still
// compare equal, and skips empty text. Example: adding ("ab",1), ("",2), ("c",1) leaves the single
// run ("abc",1).
void AddRun(std::vector<std::pair<std::string, int>>& runs, const std::string& text, int style) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().second == style) {
        runs.back().first += text;
    } else {
        runs.emplace_back(text, style);
    }
}

// The core as the editor should show it (bytes that are not UTF-8 as U+FFFD).
Shown ShownByCore(const Document& core) {
    Shown shown;
    // Each paragraph opens a new entry even when it has no runs, so an empty paragraph still
    // counts as one block, as it does in the editor.
    for (const Paragraph& p : core.Paragraphs()) {
        shown.emplace_back();
        for (const TextRun& run : p.runs)
            AddRun(shown.back(), ToUtf8(ToBlockText(run.text)), run.style);
    }
    if (shown.empty()) shown.emplace_back();  // an empty document shows one empty block
    return shown;
}

// Walks the QTextDocument block by block and fragment by fragment. It needs no empty-document
// case, because a QTextDocument always holds at least one block.
Shown ShownByEditor(const QTextDocument& text) {
    Shown shown;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        shown.emplace_back();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            AddRun(shown.back(), ToUtf8(it.fragment().text()), StyleOf(it.fragment().charFormat(), -1));
    }
    return shown;
}

// Writes each paragraph in brackets, one per line, with every run prefixed by its style number, so
// a failed comparison prints both sides readably. Example: {{("ab",0)},{}} becomes
// "[<0>ab]\n[]\n".
std::string Describe(const Shown& shown) {
    std::string text;
    for (const auto& paragraph : shown) {
        text += "[";
        for (const auto& [run, style] : paragraph)
            text += "<" + std::to_string(style) + ">" + run;
        text += "]\n";
    }
    return text;
}

// Compares the descriptions rather than the Shown vectors, so QCOMPARE's failure message shows the
// two texts side by side.
#define COMPARE_SHOWN(editor, core) QCOMPARE(Describe(ShownByEditor(editor)), Describe(ShownByCore(core)))

// Appends one paragraph per pair, in order. An empty list appends nothing.
std::unique_ptr<Document> DocumentOf(const std::vector<std::pair<std::string, int>>& lines) {
    auto document = std::make_unique<Document>();
    for (const auto& [text, style] : lines)
        document->AppendParagraph(text, style);
    return document;
}

// block and offset are editor positions in UTF-16 units, while selectTo is an absolute document
// position, and a negative selectTo leaves a bare caret. Example: on "abc","def", block 0, offset
// 1 and selectTo 5 select "bc", the block break and "d".
void PlaceCaret(ListEditor& editor, int block, int offset, int selectTo = -1) {
    QTextCursor cursor(editor.document());
    const int start = editor.document()->findBlockByNumber(block).position() + offset;
    cursor.setPosition(start);
    if (selectTo >= 0) cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    // The cursor is handed to the editor so the key clicks that follow act at this place.
    editor.setTextCursor(cursor);
}

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void typingReachesCore_data();
    void typingReachesCore();
    void programEditsReachEditor();
    void randomEditsKeepBothSidesOneText();
};

using Lines = std::vector<std::string>;

void EditorTest::typingReachesCore_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("offset");     // UTF-16 units into the block
    QTest::addColumn<int>("selectTo");   // absolute position the selection ends at, or -1
    QTest::addColumn<QString>("typed");  // "\n" presses Return, "\b" Backspace
    QTest::addColumn<Lines>("expected");

    QTest::newRow("ascii") << Lines{"abc"} << 0 << 1 << -1 << "X" << Lines{"aXbc"};
    QTest::newRow("return splits a line") << Lines{"abcdef", "g"} << 0 << 3 << -1 << "\n" << Lines{"abc", "def", "g"};
    QTest::newRow("backspace joins lines") << Lines{"ab", "cd"} << 1 << 0 << -1 << "\b" << Lines{"abcd"};
    // "caf" takes three UTF-16 units and the two-byte character one, so offset 4 sits after it,
    // while the core receives the insertion at byte 5.
    QTest::newRow("after a two-byte character")
        << Lines{"caf\xC3\xA9.txt"} << 0 << 4 << -1 << "!" << Lines{"caf\xC3\xA9!.txt"};
    // 'a' takes one unit and the surrogate pair two, so offset 3 lies after the pair, at byte 5 in
    // the core.
    QTest::newRow("after a surrogate pair") << Lines{"a\xF0\x9F\x98\x80" "b"} << 0 << 3 << -1 << "X"
                                            << Lines{"a\xF0\x9F\x98\x80Xb"};
    // Each byte that is not UTF-8 shows as one replacement character, so offset 3 lies after both
    // of them, and the core must keep the raw bytes around the X.
    QTest::newRow("bytes that are not UTF-8 stay") << Lines{"a\xFF\xFE" "b", "c\xFF"} << 0 << 3 << -1 << "X"
                                                   << Lines{"a\xFF\xFEXb", "c\xFF"};
    QTest::newRow("selection across a break replaced") << Lines{"abc", "def"} << 0 << 1 << 5 << "Z" << Lines{"aZef"};
    // An empty core still gives the editor one block, so block 0, offset 0 is a valid place to
    // type.
    QTest::newRow("typed into an empty list") << Lines{} << 0 << 0 << -1 << "hi\nthere" << Lines{"hi", "there"};
}

// Reads the core back as one string per paragraph, then checks that the editor's blocks and styles
// still match the core after the keys.
void EditorTest::typingReachesCore() {
    QFETCH(Lines, lines);
    QFETCH(int, block);
    QFETCH(int, offset);
    QFETCH(int, selectTo);
    QFETCH(QString, typed);
    QFETCH(Lines, expected);

    ListEditor editor;
    std::vector<std::pair<std::string, int>> styled;
    for (const std::string& line : lines)
        styled.emplace_back(line, kNormalText);
    editor.TakeDocument(DocumentOf(styled));
    PlaceCaret(editor, block, offset, selectTo);
    // Return and Backspace are sent as real keys, so the editor's own split and join of blocks is
    // what must reach the core.
    for (const QChar c : typed) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(&editor, Qt::Key_Return);
        } else if (c == QLatin1Char('\b')) {
            QTest::keyClick(&editor, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(&editor, QString(c));
        }
    }
    Lines actual;
    for (const Paragraph& p : editor.Core().Paragraphs())
        actual.push_back(p.Text());
    QCOMPARE(actual, expected);
    COMPARE_SHOWN(*editor.document(), editor.Core());
}

// Each core edit is made with no editor cursor involved and is checked at once, so a failure
// points at the step that broke the mirror.
void EditorTest::programEditsReachEditor() {
    ListEditor editor;
    editor.TakeDocument(DocumentOf({{"Directory of /music", kBoldText},
                                    {"a.mp3   12", kNormalText},
                                    {"b.mp3   34", kNormalText},
                                    {"", kNormalText}}));
    Document& core = editor.Core();
    QTextDocument& text = *editor.document();

    // The range runs from paragraph 1, byte 2 to paragraph 2, byte 3, and "\r" in the text is a
    // paragraph break, so the two paragraphs are replaced by two.
    core.Replace({{1, 2}, {2, 3}}, "X\rY", kNormalText);  // across paragraphs, one break in the text
    COMPARE_SHOWN(text, core);
    core.Insert({0, 0}, "head\r", kArialHeading);  // before the first paragraph
    COMPARE_SHOWN(text, core);
    core.Insert(core.End(), "\rtail", kArialText);  // after the last one
    COMPARE_SHOWN(text, core);
    // Only styles change here, so the editor must restyle the first 9 bytes of paragraph 1 without
    // touching their text.
    core.ConvertRange({{1, 0}, {1, 9}}, [](int) { return kUrlText; });  // styles only
    COMPARE_SHOWN(text, core);
    core.Delete({{0, 0}, core.End()});
    COMPARE_SHOWN(text, core);
    // Loops until Undo reports nothing more to undo, checking the editor after every single step.
    while (core.Undo())
        COMPARE_SHOWN(text, core);
    core.Clear();
    COMPARE_SHOWN(text, core);
    core.AppendParagraph("again", kNormalText);
    COMPARE_SHOWN(text, core);

    // A style whose look changes shows its new look where it is used.
    core.SetListingFont("Liberation Serif", 14, 0x0000FF);
    // The first fragment is the "again" paragraph appended just before, so its format must carry
    // the style's new size and colour.
    QCOMPARE(text.begin().begin().fragment().charFormat().fontPointSize(), 14.0);
    QCOMPARE(text.begin().begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));

    // A selection the program makes is the editor's.
    core.Select({0, 1}, {0, 3});
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("ga"));
}

// Thirty seeds of 80 random steps each mix edits from both sides and both undo stacks. After every
// step both sides must show the same text and styles, and a failure names the seed and step so the
// run can be repeated.
void EditorTest::randomEditsKeepBothSidesOneText() {
    // The pieces mix characters of one, two and four UTF-8 bytes with "\r" paragraph breaks, so
    // inserts cross characters of different UTF-16 widths and split paragraphs.
    const char* pieces[] = {"a", "Z", "\xC3\xA9", "\xF0\x9F\x98\x80", " ", "\r", "xy\rz", "\xE6\x97\xA5"};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        // Returns 0 to n-1 by taking the generator's output modulo n, so n must be positive.
        auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        ListEditor editor;
        editor.TakeDocument(DocumentOf({{"one", kBoldText}, {"t\xFFwo", kNormalText}, {"three", kNormalText}}));
        Document& core = editor.Core();
        QTextDocument& text = *editor.document();
        for (int step = 0; step < 80; ++step) {
            // Places between characters, never inside a surrogate pair, as a cursor moves.
            auto place = [&](int position) {
                // A low surrogate at the position means the place falls between the two halves of
                // a pair, so it moves back one, to before the pair.
                return text.characterAt(position).isLowSurrogate() ? position - 1 : position;
            };
            // characterCount includes the final paragraph separator, so length is the text's
            // length and pick(length + 1) yields every place from 0 to length.
            const int length = text.characterCount() - 1;
            const int a = place(pick(length + 1));
            const int b = place(pick(length + 1));
            std::string inserted;
            // pick(3) gives 0 to 2 and the loop runs one more time than that, so 1 to 3 pieces are
            // joined.
            for (int n = pick(3); n >= 0; --n)
                inserted += pieces[pick(static_cast<int>(std::size(pieces)))];
            switch (pick(7)) {
                case 0: {  // typed or pasted in the editor
                    QTextCursor cursor(&text);
                    cursor.setPosition(a);
                    cursor.setPosition(b, QTextCursor::KeepAnchor);
                    cursor.insertText(ToQString(inserted));
                    break;
                }
                case 1: {  // deleted in the editor
                    QTextCursor cursor(&text);
                    cursor.setPosition(a);
                    cursor.setPosition(b, QTextCursor::KeepAnchor);
                    cursor.removeSelectedText();
                    break;
                }
                case 2:  // replaced by the program
                    // CorePosition turns an editor position into a core one. a and b may come in
                    // either order, as they may for the editor's cursor, and pick(6) draws style
                    // numbers 0 to 5, the range that case 3 cycles through.
                    core.Replace({editor.Mirror().CorePosition(a), editor.Mirror().CorePosition(b)}, inserted, pick(6));
                    break;
                case 3:
                    core.ConvertRange({editor.Mirror().CorePosition(a), editor.Mirror().CorePosition(b)},
                                      [](int style) { return (style + 1) % 6; });
                    break;
                case 4:  // the editor's own undo and redo
                    text.undo();
                    break;
                case 5:
                    text.redo();
                    break;
                // pick(7) yields 0 to 6, so only 6 reaches this case, the core's own undo.
                default:
                    core.Undo();
                    break;
            }
            // Compares the Shown values directly and builds the readable descriptions only when
            // they differ.
            if (ShownByEditor(text) != ShownByCore(core)) {
                QFAIL(qPrintable(QStringLiteral("seed %1 step %2\neditor:\n%3core:\n%4")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(QString::fromStdString(Describe(ShownByEditor(text))),
                                          QString::fromStdString(Describe(ShownByCore(core))))));
            }
        }
    }
}

static tabulo::test::RegisterGuiTest<EditorTest> registration("EditorTest");

#include "EditorTest.moc"
