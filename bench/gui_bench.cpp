// The desktop program with a long list: how soon the list is on screen after the run, how long
// the window stops responding during the run, how long one typed character takes, and memory.
// Built by CMake (tabulo_gui_bench), run by gui_bench.sh on a real X display (Xvfb).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gui/ApplicationSetup.h"
#include "gui/DesktopProgram.h"
#include "gui/ListEditor.h"
#include "gui/ListRunner.h"
#include "gui/MainWindow.h"
#include "gui/NavigatorView.h"
#include "gui/RunPanel.h"

using namespace tabulo;
using namespace tabulo::gui;

namespace {

long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        long value = 0;
        if (name == key && status >> value) return value;
    }
    return 0;
}

// Notes when the editor's viewport starts to paint.
class PaintClock final : public QObject {
  public:
    QElapsedTimer clock;
    qint64 lastPaint = -1;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) lastPaint = clock.nsecsElapsed();
        return false;
    }
};

// The longest time the event loop went without running a 5 ms timer, while it is on.
class LoopWatch final : public QObject {
  public:
    explicit LoopWatch(QElapsedTimer& clock) : clock_(clock) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0 && now - last_ > worst) {
                worst = now - last_;
                worstAt = last_;
            }
            last_ = now;
        });
    }
    void Start() {
        last_ = -1;
        worst = 0;
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    qint64 worst = 0;
    qint64 worstAt = 0;  // when the longest stop began

  private:
    QElapsedTimer& clock_;
    QTimer timer_;
    qint64 last_ = -1;
};

double Ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

// Runs the event loop until `done` says so, sleeping while there is nothing to do (a busy loop
// would take a processor from the program's own threads).
template <typename Done>
void WaitUntil(Done done) {
    QTimer tick;  // wakes the loop now and then, so `done` is asked again
    tick.start(5);
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Idle(int ms) {
    QElapsedTimer idle;
    idle.start();
    WaitUntil([&idle, ms] { return idle.elapsed() >= ms; });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tabulo_gui_bench FOLDER\n");
        return 2;
    }
    SetUpApplication();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    DesktopProgram program({{}, {}, {}, {}, nullptr, [](const std::string&) {}});
    program.Start();
    MainWindow& window = program.Window();
    window.resize(1000, 700);
    program.Models().main.Set(&ListSettings::IncludeFolders, true);
    program.Models().main.Set(&ListSettings::RecurseAll, true);
    program.Models().main.Set(&ListSettings::IncludeAllFiles, true);
    window.Navigator().SelectPath(folder);
    Idle(500);

    PaintClock paints;
    paints.clock.start();
    window.Editor().viewport()->installEventFilter(&paints);
    LoopWatch loop(paints.clock);
    ListRunner& runner = program.Runner();
    QSignalSpy ended(&runner, &ListRunner::runEnded);
    QSignalSpy shown(&runner, &ListRunner::listShown);

    // 1 and 2: the run, with the event loop watched, and the list on screen after it.
    const qint64 start = paints.clock.nsecsElapsed();
    loop.Start();
    window.Panel().OkButton()->click();
    WaitUntil([&ended] { return ended.count() > 0; });
    const qint64 runEnd = paints.clock.nsecsElapsed();
    loop.Stop();
    const qint64 duringRun = loop.worst;
    const qint64 duringRunAt = loop.worstAt;
    loop.Start();
    WaitUntil([&] { return shown.count() > 0 && paints.lastPaint >= runEnd; });
    const qint64 onScreen = paints.lastPaint;
    Idle(1000);
    loop.Stop();
    const int lines = window.Editor().document()->blockCount();
    std::printf("run: %d lines, %.2f s; longest stop of the event loop during the run: %.0f ms, %.0f ms into it\n",
                lines, Ms(runEnd - start) / 1000, Ms(duringRun), Ms(duringRunAt - start));
    std::printf("list on screen %.0f ms after the run's end (longest stop of the event loop then: %.0f ms)\n",
                Ms(onScreen - runEnd), Ms(loop.worst));

    // 3: one typed character at a time, in the middle of the list.
    Idle(2000);
    QPlainTextEdit& editor = window.Editor();
    QTextCursor middle(editor.document()->findBlockByNumber(lines / 2));
    editor.setTextCursor(middle);
    editor.centerCursor();
    Idle(300);
    std::vector<double> typing;
    for (int i = 0; i < 20; ++i) {
        const qint64 before = paints.clock.nsecsElapsed();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor.viewport(), &press);
        WaitUntil([&] { return paints.lastPaint >= before; });
        typing.push_back(Ms(paints.lastPaint - before));
        Idle(50);
    }
    std::sort(typing.begin(), typing.end());
    std::printf("typing one character: median %.1f ms, worst %.1f ms (20 characters)\n", typing[typing.size() / 2],
                typing.back());

    // 4: memory with the list shown.
    std::printf("memory: %ld MiB resident with the list shown, %ld MiB at the peak\n", StatusKiB("VmRSS:") / 1024,
                StatusKiB("VmHWM:") / 1024);

    // Esc stops a run at once.
    shown.clear();
    ended.clear();
    window.Panel().OkButton()->click();
    Idle(300);
    const qint64 escape = paints.clock.nsecsElapsed();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.Panel().OkButton(), &esc);
    WaitUntil([&ended] { return ended.count() > 0; });
    const qint64 stopped = paints.clock.nsecsElapsed();
    WaitUntil([&shown] { return shown.count() > 0; });
    std::printf("Esc 300 ms into a second run: the run ended %.0f ms later, its list was shown %.0f ms later (%s)\n",
                Ms(stopped - escape), Ms(paints.clock.nsecsElapsed() - escape), qPrintable(window.StatusPanel(1)));
    std::printf("memory at the peak, two lists made: %ld MiB\n", StatusKiB("VmHWM:") / 1024);
    return 0;
}
