// The main window's wiring: start-up and exit through the settings store, OK, Enter and Esc, one
// run at a time, the command line, saving through the program's dialogs, the folder verb.
#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "GuiTestMain.h"
#include "app/CommandLineChoices.h"
#include "app/FolderVerb.h"
#include "app/SettingsSession.h"
#include "gui/DesktopProgram.h"
#include "gui/ListEditor.h"
#include "gui/ListRunner.h"
#include "gui/MainWindow.h"
#include "gui/NavigatorView.h"
#include "gui/RunPanel.h"
#include "gui/TextPositions.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempTree.h"

using namespace tabulo;
using namespace tabulo::gui;
using tabulo::test::ReadFile;
using tabulo::test::TempTree;

namespace {

// Bounds every wait for a list run and for the tabulo-cli process.
constexpr int kRunTimeoutMs = 30000;

// The desktop program as a user starts it, with its settings, its applications folder and its
// dialogs in the test's hands.
struct TestProgram {
    TestProgram(const std::string& settings, QStringList arguments = {}, const std::string& applications = {},
                const std::string& programPath = "/opt/tabulo/bin/tabulo") {
        // The program gets the scripted dialogs, and its open callback records each path in
        // opened, which the browser test checks.
        DesktopProgram::Setup setup{settings,     programPath,
                                    applications, std::move(arguments),
                                    &dialogs,     [this](const std::string& path) { opened.push_back(path); }};
        program = std::make_unique<DesktopProgram>(std::move(setup));
    }
    // A list made from the command line is shown after Start returns, so the spy sees it too.
    void Start() {
        program->Start();
        listShown = std::make_unique<QSignalSpy>(&runner(), &ListRunner::listShown);
    }

    MainWindow& window() const { return program->Window(); }
    ListRunner& runner() const { return program->Runner(); }
    ListEditor& editor() const { return window().Editor(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Paragraph& p : editor().Core().Paragraphs())
            lines.push_back(p.Text());
        return lines;
    }
    bool HasLine(const std::string& text) const {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // count() covers a list already shown before the call, since wait only returns on a new
    // emission.
    bool WaitForList() const { return listShown->count() > 0 || listShown->wait(kRunTimeoutMs); }

    ScriptedDialogs dialogs;
    std::vector<std::string> opened;
    std::unique_ptr<DesktopProgram> program;
    std::unique_ptr<QSignalSpy> listShown;
};

// A control of a window found by its caption, as the user finds it.
template <typename Control>
Control* ByCaption(QWidget& window, const QString& caption) {
    // findChildren searches all descendants and the first caption match wins. nullptr comes back
    // when none matches, and the tests dereference the result directly.
    for (Control* control : window.findChildren<Control*>()) {
        if (control->text() == caption) return control;
    }
    return nullptr;
}

// Stored settings as tabulo-cli --save-settings writes them.
void StoreSettings(const std::string& path, const SettingAssignments& assignments) {
    // Applies the assignments to the session's window settings and saves them as the profile, so a
    // test can start the program from chosen stored values.
    SettingsSession session(path, SettingsSession::Writes::Always);
    session.Start();
    ApplyCommandLine(assignments, session.Windows());
    session.MatchWindowsToSettings({});
    session.SaveProfile({});
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void startUpReadsTheStoreAndClosingWritesIt();
    void enterOutsideTheEditorRunsAndEscStops();
    void secondRunIsBlockedWhileOneRuns();
    void commandLine_data();
    void commandLine();
    void saveWithEachFilter_data();
    void saveWithEachFilter();
    void savedListEqualsTheCommandLineList();
    void htmlListOffersTheBrowser();
    void folderVerbIsRegisteredAtStart();
};

void MainWindowTest::startUpReadsTheStoreAndClosingWritesIt() {
    TempTree dir;
    const std::string store = dir.Path("settings.reg");
    // The sort and folder values go in first, then a separate session stores a window size, so
    // start-up must read both.
    StoreSettings(store, {{"IncludeFolders", "on"}, {"SortCriteria", "Size"}, {"Descending", "on"}});
    {
        SettingsSession session(store, SettingsSession::Writes::Always);
        session.Start();
        session.Windows().main.SetWindowSize(900, 640);
        session.SaveAtExit();
    }

    TestProgram first(store);
    first.Start();
    MainWindow& window = first.window();
    QCOMPARE(window.size(), QSize(900, 640));
    QVERIFY(ByCaption<QAbstractButton>(window, QStringLiteral("&Recurse subfolders:"))->isChecked());
    QVERIFY(ByCaption<QAbstractButton>(window, QStringLiteral("Descending"))->isChecked());
    QVERIFY(!ByCaption<QAbstractButton>(window, QStringLiteral("Ascending"))->isChecked());
    QCOMPARE(window.StatusPanel(0), QStringLiteral("Ready"));
    QVERIFY(first.HasLine("Tabulo Pro 3.3"));  // the welcome text

    // Closed without a change, the store keeps its values.
    const std::string before = ReadFile(store);
    window.close();
    // Compared as lists of lines, so a failure shows which line differs.
    QCOMPARE(ToQString(ReadFile(store)).split(QLatin1Char('\n')), ToQString(before).split(QLatin1Char('\n')));

    // A change made in the window is stored when it closes, and the next start shows it.
    TestProgram second(store);
    second.Start();
    // Two option changes and a resize are made before closing, and the third start must show all
    // three.
    ByCaption<QAbstractButton>(second.window(), QStringLiteral("Attributes"))->click();
    ByCaption<QAbstractButton>(second.window(), QStringLiteral("Ascending"))->click();
    second.window().resize(700, 500);
    second.window().close();

    TestProgram third(store);
    third.Start();
    QCOMPARE(third.window().size(), QSize(700, 500));
    QVERIFY(ByCaption<QAbstractButton>(third.window(), QStringLiteral("Attributes"))->isChecked());
    QVERIFY(ByCaption<QAbstractButton>(third.window(), QStringLiteral("Ascending"))->isChecked());
}

void MainWindowTest::enterOutsideTheEditorRunsAndEscStops() {
    TempTree tree;
    // 3000 files keep the run busy long enough for the Esc that follows to arrive while it is
    // still running.
    for (int i = 0; i < 3000; ++i)
        tree.File("big/file" + std::to_string(i) + ".txt", i);
    const std::string store = tree.Path("settings.reg");
    StoreSettings(store, {{"TotalSummary", "on"}});
    TestProgram p(store);
    p.Start();
    QVERIFY(p.window().Navigator().SelectPath(ToQString(tree.Path("big"))));

    // Enter in the editor edits the list and starts nothing.
    QTest::keyClick(&p.editor(), Qt::Key_Return);
    QVERIFY(!p.runner().IsRunning());

    // Enter anywhere else runs; Esc at once still stops the run, which ends with its closing lines.
    QComboBox* filter = p.window().Panel().FilterCombo();
    QTest::keyClick(filter, Qt::Key_Return);
    QVERIFY(p.runner().IsRunning());
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(p.WaitForList());
    QCOMPARE(p.window().windowTitle(), QStringLiteral("Tabulo Pro   Directory of ") + ToQString(tree.Path("big")));
    QCOMPARE(p.window().StatusPanel(0), QStringLiteral("Ready"));
    // A stopped run lists fewer than all 3000 files, but its status still ends in the count text,
    // and its summary line may appear with or without a leading CR.
    QVERIFY2(p.window().StatusPanel(1) != QStringLiteral("3000 files found"), "the run was not stopped");
    QVERIFY(p.window().StatusPanel(1).endsWith(QStringLiteral(" files found")));
    QVERIFY(p.HasLine("\r Total summary:") || p.HasLine(" Total summary:"));
}

void MainWindowTest::secondRunIsBlockedWhileOneRuns() {
    TempTree tree;
    // 2000 files keep the first run busy while the second OK arrives.
    for (int i = 0; i < 2000; ++i)
        tree.File("many/f" + std::to_string(i), 1);
    TestProgram p({});
    p.Start();
    QVERIFY(p.window().Navigator().SelectPath(ToQString(tree.Path("many"))));
    QPushButton* ok = p.window().Panel().OkButton();
    ok->click();
    // OK stays disabled while a run is going, which is what blocks the second run.
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(p.window().Panel().FilterCombo(), Qt::Key_Return);  // a second OK
    QVERIFY(p.WaitForList());
    // Waits further so that a second run started in the meantime would show a second list, which
    // would make the count 2.
    QTest::qWait(300);
    QCOMPARE(p.listShown->count(), 1);
    QVERIFY(ok->isEnabled());
    QCOMPARE(p.window().StatusPanel(1), QStringLiteral("2000 files found"));
}

void MainWindowTest::commandLine_data() {
    QTest::addColumn<QString>("argument");  // "@" stands for the test's folder
    QTest::addColumn<QString>("listed");    // a line the list must hold; empty: nothing is listed
    QTest::addColumn<QString>("message");   // the message box shown, if any

    QTest::newRow("a folder is listed at once") << "@/music"
                                                << "song.mp3"
                                                << "";
    QTest::newRow("-i imports a catalog") << "-i@/disk.idx"
                                          << "b.doc"
                                          << "";
    // -I is not the import option, so the whole argument is taken as a path and cannot be listed.
    QTest::newRow("-I is no catalog option") << "-I@/disk.idx"
                                             << ""
                                             << "error [] Cannot list '-I@/disk.idx': No such file or directory";
    QTest::newRow("a missing folder") << "@/none"
                                      << ""
                                      << "error [] Cannot list '@/none': No such file or directory";
}

void MainWindowTest::commandLine() {
    QFETCH(QString, argument);
    QFETCH(QString, listed);
    QFETCH(QString, message);
    TempTree tree;
    tree.File("music/song.mp3", 4000);
    tree.Text("disk.idx",
              "<Startdir C:\\Docs\r\nC:\\Docs\\a.txt/120/01.02.2006>>first\r\nC:\\Docs\\b.doc/3000/02.02.2006\r\n");
    const QString root = ToQString(tree.Root());
    // The same substitution goes into the message, since the error quotes the argument with the
    // folder filled in.
    argument.replace(QLatin1Char('@'), root);
    message.replace(QLatin1Char('@'), root);

    // A second argument is passed to check that only the first one is acted on.
    TestProgram p({}, {argument, QStringLiteral("ignored second argument")});
    p.Start();
    if (listed.isEmpty()) {
        QVERIFY(!p.runner().IsRunning());
        QVERIFY(p.HasLine("Tabulo Pro 3.3"));
    } else {
        QVERIFY(p.WaitForList());
        bool found = false;
        for (const std::string& line : p.Lines())
            found = found || line.find(ToUtf8(listed)) == 0;
        QVERIFY2(found, qPrintable(listed));
    }
    const std::vector<std::string>& log = p.dialogs.Log();
    // Only the first logged dialog is compared, and an empty log must match an empty message.
    QCOMPARE(log.empty() ? QString() : ToQString(log.front()), message);
    if (argument.endsWith(QStringLiteral("/music"))) {
        QCOMPARE(p.window().Navigator().SelectedPath(), argument);
    }
}

void MainWindowTest::saveWithEachFilter_data() {
    QTest::addColumn<QString>("format");  // the stored list format
    QTest::addColumn<QString>("filters");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("begins");  // how the saved file begins

    // Filters come as caption|pattern pairs, and the index counts from 1, so index 2 selects the
    // rich text filter.
    const QString textOrRtf = QStringLiteral("Text file (*.txt)|*.txt|Rich text format (*.rtf)|*.rtf");
    QTest::newRow("text") << "normal" << textOrRtf << 1 << "typed";
    QTest::newRow("rtf") << "normal" << textOrRtf << 2 << "{\\rtf1";
    QTest::newRow("html") << "html"
                          << "HTML file (*.html)|*.html" << 1 << "typed<html>";
    QTest::newRow("delimited") << "sdv"
                               << "SDV file (*.sdv)|*.sdv" << 1 << "typed";
}

void MainWindowTest::saveWithEachFilter() {
    QFETCH(QString, format);
    QFETCH(QString, filters);
    QFETCH(int, filterIndex);
    QFETCH(QString, begins);
    TempTree tree;
    tree.File("list/a.txt", 10);
    const std::string store = tree.Path("settings.reg");
    StoreSettings(store, {{"cli:format", ToUtf8(format)}});
    TestProgram p(store);
    p.Start();
    QVERIFY(p.window().Navigator().SelectPath(ToQString(tree.Path("list"))));
    // An HTML list asks whether to open the browser, and No keeps it from opening.
    if (format == QStringLiteral("html")) p.dialogs.SetNextAnswer(DialogAnswer::No);  // no browser
    p.window().Panel().OkButton()->click();
    QVERIFY(p.WaitForList());
    // Clearing the log makes the save dialog entry 0 below.
    p.dialogs.ClearLog();

    // What is typed into the list is what is saved.
    QTextCursor start(p.editor().document());
    p.editor().setTextCursor(start);
    QTest::keyClicks(&p.editor(), QStringLiteral("typed"));

    const std::string saved = tree.Path("saved.out");
    p.dialogs.SetNextFile(FileChoice{saved, filterIndex});
    QTest::keyClick(&p.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ToQString(p.dialogs.Log().at(0)),
             QStringLiteral("save [%1] txt -> %2 (%3)").arg(filters, ToQString(saved)).arg(filterIndex));
    const std::string content = ReadFile(saved);
    QVERIFY2(content.rfind(ToUtf8(begins), 0) == 0, content.substr(0, 60).c_str());
    // With the first filter the file must equal the core's plain text, with CR LF between
    // paragraphs.
    if (filterIndex == 1) QCOMPARE(content, p.editor().Core().PlainText("\r\n"));

    // Saving onto a file asks first; No leaves it as it was, Yes replaces it.
    QTest::keyClicks(&p.editor(), QStringLiteral("more"));
    p.dialogs.ClearLog();
    p.dialogs.SetNextFile(FileChoice{saved, filterIndex});
    p.dialogs.SetNextAnswer(DialogAnswer::No);
    QTest::keyClick(&p.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(saved), content);
    // Entry 0 is the save dialog and entry 1 the overwrite question, answered No.
    QCOMPARE(ToQString(p.dialogs.Log().at(1)),
             QStringLiteral("question yes/no/cancel [] %1 already exists.\rDo you want to replace it? -> no")
                 .arg(ToQString(saved)));
    p.dialogs.SetNextFile(FileChoice{saved, filterIndex});
    p.dialogs.SetNextAnswer(DialogAnswer::Yes);
    QTest::keyClick(&p.window(), Qt::Key_S, Qt::ControlModifier);
    // After Yes the file is rewritten and holds "typedmore", both typed at the start of the list.
    QVERIFY2(ReadFile(saved).find("typedmore") != std::string::npos, ReadFile(saved).substr(0, 200).c_str());
    QCOMPARE(p.dialogs.Unexpected(), 0);
}

void MainWindowTest::savedListEqualsTheCommandLineList() {
    TempTree tree;
    // Fixed UTC times, a space and a two-byte character in names, a hidden file and an empty file,
    // listed with times and sorted by size, all have to come out the same from both programs.
    tree.File("photos/2019/IMG 0001.jpg", 2400000, tabulo::test::UtcTime(2019, 7, 2, 18, 40));
    tree.File("photos/2019/IMG 0002.jpg", 2500000, tabulo::test::UtcTime(2019, 7, 2, 18, 41));
    tree.File("photos/caf\xC3\xA9.png", 1000, tabulo::test::UtcTime(2021, 1, 5, 9, 3));
    tree.File("photos/.hidden", 10);
    tree.File("photos/notes.txt", 0);
    const std::string store = tree.Path("settings.reg");
    StoreSettings(store, {{"IncludeFolders", "on"},
                          {"RecurseAll", "on"},
                          {"IncludeTime", "on"},
                          {"SortCriteria", "Size"},
                          {"Descending", "on"}});
    TestProgram p(store, {ToQString(tree.Path("photos"))});
    p.Start();
    QVERIFY(p.WaitForList());
    const std::string saved = tree.Path("saved.txt");
    p.dialogs.SetNextFile(FileChoice{saved, 1});
    QTest::keyClick(&p.window(), Qt::Key_S, Qt::ControlModifier);

    QProcess cli;
    // tabulo-cli reads the same store and inherits this process's environment, TZ=UTC included, so
    // times print the same in both lists.
    cli.start(QStringLiteral(TABULO_CLI),
              {QStringLiteral("--settings"), ToQString(store), ToQString(tree.Path("photos"))});
    QVERIFY(cli.waitForFinished(kRunTimeoutMs));
    QCOMPARE(cli.exitCode(), 0);
    // The saved list ends its lines in CR LF, tabulo-cli in LF, after the last one too.
    QString text = QString::fromUtf8(ReadFile(saved));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QVERIFY(text.contains(QStringLiteral("IMG 0001.jpg")));
    // The saved list lacks the final line end that tabulo-cli writes, hence the added newline.
    QCOMPARE(text + QLatin1Char('\n'), QString::fromUtf8(cli.readAllStandardOutput()));
}

void MainWindowTest::htmlListOffersTheBrowser() {
    TempTree tree;
    tree.File("site/index.html", 100);
    const std::string store = tree.Path("settings.reg");
    StoreSettings(store, {{"cli:format", "html"}});
    TestProgram p(store, {ToQString(tree.Path("site"))});
    const std::string page = tree.Path("page.html");
    // Answers are scripted before Start because the question comes once the command-line list is
    // shown. The file answer names where the page is written, and opened must hold exactly that
    // path.
    p.dialogs.SetNextAnswer(DialogAnswer::Yes);
    p.dialogs.SetNextFile(FileChoice{page, 1});
    p.Start();
    QVERIFY(p.WaitForList());
    QCOMPARE(ToQString(p.dialogs.Log().at(0)),
             QStringLiteral("question yes/no [] Do you want to open the page in your browser? -> yes"));
    QCOMPARE(p.opened, std::vector<std::string>{page});
    QVERIFY(ReadFile(page).rfind("<html>\r\n<head>", 0) == 0);
}

void MainWindowTest::folderVerbIsRegisteredAtStart() {
    TempTree dir;
    const std::string applications = dir.Path("data/applications");
    const std::string programPath = dir.Path("My Programs/tabulo");
    TestProgram p({}, {}, applications, programPath);
    p.Start();
    const std::string entry = ReadFile(applications + "/" + FolderVerb::kFileName);
    // The program path holds a space, so Exec must quote it, and %f passes the folder.
    QVERIFY(entry.find("\nExec=\"" + programPath + "\" %f\n") != std::string::npos);
    QVERIFY(entry.find("\nMimeType=inode/directory;\n") != std::string::npos);
    // Tabulo is offered for folders, never made their default program.
    QVERIFY(!QFileInfo::exists(ToQString(dir.Path("data/mimeapps.list"))));
    QVERIFY(!QFileInfo::exists(ToQString(applications + "/mimeapps.list")));
    // desktop-file-validate runs only when it is installed, and then it must print nothing and
    // exit with 0.
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, {ToQString(applications + "/" + FolderVerb::kFileName)});
        QVERIFY(check.waitForFinished());
        QCOMPARE(QString::fromUtf8(check.readAll()), QString());
        QCOMPARE(check.exitCode(), 0);
    }
}

static tabulo::test::RegisterGuiTest<MainWindowTest> registration("MainWindowTest");

#include "MainWindowTest.moc"
