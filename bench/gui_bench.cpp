// Measures the desktop program's editor with a long list. Built by CMake, run by gui_bench.sh.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "document/Document.h"
#include "gui/DocumentMirror.h"
#include "gui/TextFormats.h"

using namespace tabulo;

namespace {

// A listing of `lines` lines: a bold folder header and a summary around every 100 file lines.
void FillList(Document& doc, int lines) {
    doc.SetListingFont("Courier New", 10, 0);
    int written = 0;
    for (int folder = 0; written < lines; ++folder) {
        doc.AddBoldText("\rDirectory of /home/user/music/album " + std::to_string(folder) + "\r");
        written += 3;
        for (int i = 0; i < 100 && written < lines; ++i, ++written) {
            char line[128];
            std::snprintf(line, sizeof line, "track %05d - caf\xC3\xA9 {live}.mp3        %9d  01.02.2024 ", i,
                          1000 * i + folder);
            doc.AddNormalText(line);
        }
        doc.AddNormalText("\r 100 file(s) found\r Total file size 4.950.000 bytes");
        written += 3;
    }
}

long RssKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value) return value;
    }
    return 0;
}

class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            QObject::eventFilter(o, e);
            painted = true;
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::stoi(argv[1]) : 100000;
    const bool plain = qEnvironmentVariableIsSet("PLAIN");
    std::unique_ptr<QAbstractScrollArea> area;
    if (plain)
        area = std::make_unique<QPlainTextEdit>();
    else
        area = std::make_unique<QTextEdit>();
    QAbstractScrollArea& editor = *area;
    editor.resize(900, 700);
    editor.show();
    PaintWatch watch;
    editor.viewport()->installEventFilter(&watch);
    QApplication::processEvents();

    auto core = std::make_unique<Document>();
    FillList(*core, lines);
    std::printf("lines %zu, RSS after core %ld KiB\n", core->Paragraphs().size(), RssKiB());

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QTextDocument> text = gui::BuildTextDocument(*core);
    const double built = timer.nsecsElapsed() / 1e6;
    watch.painted = false;
    if (plain) {
        text->setDocumentLayout(new QPlainTextDocumentLayout(text.get()));
        static_cast<QPlainTextEdit&>(editor).setDocument(text.get());
    } else {
        static_cast<QTextEdit&>(editor).setDocument(text.get());
    }
    while (!watch.painted)
        QApplication::processEvents();
    const double shown = timer.nsecsElapsed() / 1e6;
    std::printf("built %.0f ms, on screen %.0f ms, RSS %ld KiB\n", built, shown, RssKiB());

    // Let the layout finish, then type.
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::unique_ptr<gui::DocumentMirror> mirror;
    if (!qEnvironmentVariableIsSet("NO_MIRROR")) mirror = std::make_unique<gui::DocumentMirror>(*core, *text);
    double worst = 0;
    for (int i = 0; i < 10; ++i) {
        watch.painted = false;
        timer.restart();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor.viewport(), &press);
        while (!watch.painted)
            QApplication::processEvents();
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
        std::printf("  %.1f ms\n", timer.nsecsElapsed() / 1e6);
    }
    std::printf("typing: worst of 10 characters %.1f ms; core line 0 '%s'; RSS %ld KiB\n", worst,
                core->Paragraphs()[0].Text().c_str(), RssKiB());
    return 0;
}
