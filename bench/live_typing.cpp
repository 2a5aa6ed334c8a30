// How fast the live preview follows the typing in the real window (a measurement, not a
// test), on texts of 1,000, 8,000 and 64,000 characters with the gradient and the waves on,
// each key typed at the end of the text:
//  - paced: before each key the page has drawn the change before (a typist leaves that
//    much time between keys); key->DOM is the time from the key press reaching the editor
//    to the new fragment being in the page's DOM (the page's answer to the push), and
//    key->painted the time until a frame drawn after it (the answer of the second
//    animation frame after the push, so up to one frame more than the drawing itself);
//  - back to back: the next key as soon as the page took the last fragment, so each time
//    also holds the engine's style, layout and drawing of the change before;
//  - where the time of a paced key goes: on the window's thread (the editor's key, the
//    live preview's taking of the text, its handing of the fragment to the page), on the
//    preview's own thread (generation, reading of the body, changes: timed apart on the
//    same texts), the round trip of the page's script, and the page's own work (the script
//    of the changes, then the style and layout it asks for, timed in the page);
//  - the longest the window's thread is kept busy at once by any event;
// then a soak of live updates with the memory (PSS) of the program and its browser
// processes before and after. Run it through tools/measure-live.sh, which gives it an X
// server.
//
//   zk_live_typing APP_FOLDER [KEYS] [SOAK_UPDATES] [SOAK_CHARACTERS]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

#include "codegen/code_generator.h"
#include "codegen/ui/code_output.h"
#include "codegen/ui/live_preview.h"
#include "codegen/ui/style_commands.h"
#include "platform/editor_text.h"
#include "platform/html_patch.h"
#include "platform/html_view.h"
#include "platform/live_page.h"
#include "settings/options_file.h"
#include "shell/main_window.h"

namespace {

// Runs the event loop until done() holds; false after timeoutMs. The loop sleeps until an
// event comes (a timer wakes it now and then to look again): a loop that spins would take a
// processor from the browser engine it measures.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A text of n characters: French words, a line break now and then.
QString sampleText(int n) {
    static const char* const words[] = {"Bonjour", "tout", "le", "monde",   "voici", "un",
                                        "texte",   "pour", "le", "forum",   "avec",  "des",
                                        "vagues",  "et",   "un", "dégradé", "de",    "couleurs"};
    QString text;
    int line = 0;
    for (std::size_t i = 0; text.size() < n; ++i) {
        const QString word = QString::fromUtf8(words[i % std::size(words)]);
        text += word;
        line += int(word.size()) + 1;
        if (line > 60) {
            text += QLatin1Char('\n');
            line = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    text.truncate(n);
    return text;
}

// The fields of /proc/PID/stat after the name in parentheses.
QList<QByteArray> statFields(long pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// The sum of measure over the process pid and every process under it.
long sumOverTree(long pid, const std::function<long(long)>& measure) {
    long total = measure(pid);
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : all) {
        bool isPid = false;
        const long child = entry.toLong(&isPid);
        if (!isPid)
            continue;
        const QList<QByteArray> fields = statFields(child);
        if (fields.size() > 1 && fields[1].toLong() == pid) // the parent's id
            total += sumOverTree(child, measure);
    }
    return total;
}

// PSS in kB of the process pid and every process under it.
long pssOfTree(long pid) {
    return sumOverTree(pid, [](long p) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(p));
        if (!rollup.open(QIODevice::ReadOnly))
            return 0L;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                return line.mid(4).trimmed().split(' ').first().toLong();
        }
        return 0L;
    });
}

// Processor time in ms used so far by the process pid and every process under it: the work
// done, whatever else runs on the machine.
double cpuMsOfTree(long pid) {
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    return tick * double(sumOverTree(pid, [](long p) {
               const QList<QByteArray> fields = statFields(p);
               // utime and stime, the 14th and 15th fields of the line.
               return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : 0L;
           }));
}

// Times each event the window's thread handles at the outer level: the longest is the
// longest the thread was kept from the keys. While recording, each is kept with its
// receiver, so that a key's time can be shared out.
class TimedApplication final : public QApplication {
public:
    struct Event {
        const QObject* receiver = nullptr;
        const char* className = nullptr;
        int type = 0;
        double start = 0; // ms on clock()
        double end = 0;
    };

    TimedApplication(int& argc, char** argv) : QApplication(argc, argv) { clock_.start(); }

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        const double start = now();
        Event record;
        if (recording_) {
            record.receiver = receiver;
            record.className = receiver->metaObject()->className();
            record.type = int(event->type());
        }
        const bool handled = QApplication::notify(receiver, event);
        const double end = now();
        longest_ = std::max(longest_, end - start);
        if (recording_) {
            record.start = start;
            record.end = end;
            events_.push_back(record);
        }
        --depth_;
        return handled;
    }

    double now() const { return clock_.nsecsElapsed() / 1e6; }
    // The longest event since the last call, in ms.
    double takeLongest() { return std::exchange(longest_, 0.0); }
    void record(bool on) {
        recording_ = on;
        events_.clear();
    }
    std::vector<Event> takeEvents() { return std::exchange(events_, {}); }

private:
    QElapsedTimer clock_;
    int depth_ = 0;
    double longest_ = 0;
    bool recording_ = false;
    std::vector<Event> events_;
};

TimedApplication* timedApp() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures figuresOf(std::vector<double> ms) {
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// Where the time of one key went, in ms.
struct KeySteps {
    double dom = -1;      // key press to the fragment in the DOM
    double painted = -1;  // key press to the answer of the second animation frame after it
    double editor = 0;    // the editor's handling of the key (press and release)
    double take = 0;      // the live preview's update: reading the text, handing the job over
    double worker = 0;    // from there until the made fragment reaches the window's thread
    double finish = 0;    // the fragment handed to the page: comparisons, the script built
    double roundTrip = 0; // the script sent until the page's answer is handled
    double busy = 0;      // the window's thread busy in all until the DOM has it
    double repaints = 0;  // of which the window's repaints
    double block = 0;     // the longest event of the window's thread meanwhile
    QString blockBy;      // what that event was for
};

class Bench {
public:
    explicit Bench(TForm1& form) : form_(form) {}

    zk::ui::LivePreview* live() const { return form_.codeOutput()->livePreview(); }
    QWebEngineView* view() const {
        return form_.findChild<QWebEngineView*>(QStringLiteral("WebB"));
    }

    bool ready() {
        form_.show();
        if (!waitFor([this] { return view() && live()->page(); }))
            return false;
        // The start's page first, so that it does not come in the middle of a measure.
        return waitFor([this] {
            if (!view()->url().isLocalFile() || live()->pending())
                return false;
            return evaluate(QStringLiteral("document.readyState")).toString() ==
                   QLatin1String("complete");
        });
    }

    // The value of script in the page, once it answers.
    QVariant evaluate(const QString& script) {
        auto answer = std::make_shared<std::optional<QVariant>>();
        view()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                      [answer](const QVariant& v) { *answer = v; });
        waitFor([answer] { return answer->has_value(); }, 60000);
        return answer->value_or(QVariant());
    }

    // Shows text and waits until it is in the page and drawn.
    bool show(const QString& text) {
        bool shown = false;
        const auto connection =
            QObject::connect(live(), &zk::ui::LivePreview::shown, [&shown] { shown = true; });
        form_.Editor()->setPlainText(text);
        form_.Editor()->moveCursor(QTextCursor::End);
        const bool ok = waitFor([&] { return shown; });
        QObject::disconnect(connection);
        return ok && painted() >= 0;
    }

    // Waits until the page has drawn a frame after all it was given so far: the second
    // animation frame from now answers by setting the title (the page's own scripts are
    // off; this one runs beside the page, as the pushes do). The time of the answer.
    double painted() {
        const QString mark = QStringLiteral("zk%1").arg(++frames_);
        bool drawn = false;
        const auto connection = QObject::connect(
            view()->page(), &QWebEnginePage::titleChanged,
            [&drawn, mark](const QString& title) { drawn = drawn || title == mark; });
        view()->page()->runJavaScript(
            QStringLiteral("requestAnimationFrame(() => requestAnimationFrame(() => "
                           "{ document.title = '%1'; })); true")
                .arg(mark),
            QWebEngineScript::ApplicationWorld);
        const bool ok = waitFor([&] { return drawn; });
        QObject::disconnect(connection);
        return ok ? timedApp()->now() : -1;
    }

    // One key at the end of the text; its steps, painted only when asked for.
    KeySteps key(QChar c, bool untilPainted = false) {
        KeySteps steps;
        double shownAt = -1;
        const auto connection = QObject::connect(live(), &zk::ui::LivePreview::shown,
                                                 [&shownAt] { shownAt = timedApp()->now(); });
        form_.Editor()->moveCursor(QTextCursor::End);
        timedApp()->record(true);
        timedApp()->takeLongest();
        const double start = timedApp()->now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(form_.Editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(form_.Editor(), &release);
        const bool ok = waitFor([&] { return shownAt >= 0; });
        QObject::disconnect(connection);
        const std::vector<TimedApplication::Event> events = timedApp()->takeEvents();
        timedApp()->record(false);
        if (!ok)
            return steps;
        steps.dom = shownAt - start;
        steps.block = timedApp()->takeLongest();
        // The live preview's own events: its update first, the made fragment's handing over
        // last; the page's answer is the event in which the fragment was told shown.
        const TimedApplication::Event* update = nullptr;
        const TimedApplication::Event* finish = nullptr;
        for (const TimedApplication::Event& e : events) {
            if (e.end <= shownAt) {
                steps.busy += e.end - e.start;
                if (e.type == QEvent::UpdateRequest)
                    steps.repaints += e.end - e.start;
            }
            if (e.receiver == form_.Editor() && e.end <= shownAt)
                steps.editor += e.end - e.start;
            if (e.receiver == live() && e.end <= shownAt) {
                if (!update)
                    update = &e;
                else
                    finish = &e;
            }
            if (e.end - e.start >= steps.block - 1e-9)
                steps.blockBy = QStringLiteral("%1 %2").arg(
                    QLatin1String(e.className),
                    QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(e.type)));
        }
        if (update) {
            steps.take = update->end - update->start;
            if (finish) {
                steps.worker = finish->start - update->end;
                steps.finish = finish->end - finish->start;
                steps.roundTrip = shownAt - finish->end;
            }
        }
        if (untilPainted) {
            const double drawn = painted();
            steps.painted = drawn >= 0 ? drawn - start : -1;
        }
        return steps;
    }

    // Wraps the page's functions that take the changes, so that each push times in the page
    // its own work, then the style and the layout it asks for, made at once instead of at
    // the next frame. Made once the page has them.
    void timeThePagesWork() {
        evaluate(QStringLiteral(R"(
            for (const name of ['zkPatch', 'zkMorph']) {
                const f = window[name];
                if (f && !f.timed) {
                    window[name] = function (arg) {
                        const t0 = performance.now();
                        const r = f(arg);
                        const t1 = performance.now();
                        getComputedStyle(document.body).color;
                        const t2 = performance.now();
                        document.body.offsetHeight;
                        const t3 = performance.now();
                        window.zkWork = [t1 - t0, t2 - t1, t3 - t2];
                        return r;
                    };
                    window[name].timed = true;
                }
            }
            true)"));
    }
    // The style and layout the page makes after changes made here, then undone, in ms:
    // the colour of the last `colours` letters changed (what the gradient's shift does to
    // the letters before the one typed), or one letter more at the end (a copy of the last
    // one): which of the two makes the page lay out its text again.
    std::pair<double, double> layoutAfter(int colours) {
        const QVariantList times = evaluate(QStringLiteral(R"(
            (() => {
                document.body.offsetHeight;
                const fonts = Array.from(document.body.querySelectorAll('font[color]'))
                                  .slice(-%1);
                const colours = fonts.map((f) => f.getAttribute('color'));
                fonts.forEach((f) => f.setAttribute('color', '#123456'));
                let t = performance.now();
                document.body.offsetHeight;
                const recoloured = performance.now() - t;
                fonts.forEach((f, i) => f.setAttribute('color', colours[i]));
                document.body.offsetHeight;
                const last = fonts[fonts.length - 1];
                const copy = last.cloneNode(true);
                last.parentNode.insertBefore(copy, last.nextSibling);
                t = performance.now();
                document.body.offsetHeight;
                const appended = performance.now() - t;
                copy.remove();
                document.body.offsetHeight;
                return [recoloured, appended];
            })())")
                                                .arg(colours))
                                       .toList();
        if (times.size() != 2)
            return {-1, -1};
        return {times[0].toDouble(), times[1].toDouble()};
    }

    // The page's work of the last push: its script, style, layout, in ms.
    std::vector<double> pagesWork() {
        std::vector<double> times;
        for (const QVariant& v : evaluate(QStringLiteral("window.zkWork || []")).toList())
            times.push_back(v.toDouble());
        times.resize(3, -1);
        return times;
    }

private:
    TForm1& form_;
    int frames_ = 0;
};

// The preview's own thread's work for keys typed at the end of text, done here in a row:
// generation, the reading of the body, the changes from the fragment before; and the size
// of those changes.
struct WorkerFigures {
    Figures generate, read, changes, total;
    double changesBytes = 0; // median
    double fragmentBytes = 0;
};

WorkerFigures workerFigures(const TForm1& form, QString text, int keys) {
    zk::GeneratorOptions options = zk::generatorOptions(form.options);
    options.format = zk::outputFormatInfo(options.format).shownAs;
    std::vector<double> generate, read, changes, total, sizes;
    std::unique_ptr<zk::platform::LiveBody> before;
    std::size_t fragmentBytes = 0;
    for (int i = 0; i <= keys; ++i) {
        text += QChar(u'a' + i % 26);
        const std::string core = zk::ui::coreText(text);
        QElapsedTimer clock;
        clock.start();
        const std::string code = zk::GenerateCode(core, form.settings.fmt, options);
        const double generated = clock.nsecsElapsed() / 1e6;
        auto body = std::make_unique<zk::platform::LiveBody>(code);
        const double readAt = clock.nsecsElapsed() / 1e6;
        std::optional<std::string> patch;
        if (before)
            patch = zk::platform::bodyPatch(*before, *body);
        const double done = clock.nsecsElapsed() / 1e6;
        before = std::move(body);
        fragmentBytes = code.size();
        if (i == 0)
            continue; // the first has nothing before it
        generate.push_back(generated);
        read.push_back(readAt - generated);
        changes.push_back(done - readAt);
        total.push_back(done);
        sizes.push_back(patch ? double(patch->size()) : -1);
    }
    return {figuresOf(generate), figuresOf(read),         figuresOf(changes),
            figuresOf(total),    figuresOf(sizes).median, double(fragmentBytes)};
}

} // namespace

int main(int argc, char** argv) {
    zk::platform::configureWebEngineForRoot();
    TimedApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s APP_FOLDER [KEYS] [SOAK_UPDATES] [SOAK_CHARACTERS]\n",
                     argv[0]);
        return 2;
    }
    const int keys = argc > 2 ? std::atoi(argv[2]) : 200;
    const int soakUpdates = argc > 3 ? std::atoi(argv[3]) : 10000;
    const int soakCharacters = argc > 4 ? std::atoi(argv[4]) : 8000;

    TForm1 form(QString::fromLocal8Bit(argv[1]));
    Bench bench(form);
    if (!bench.ready()) {
        std::fprintf(stderr, "the browser pane did not come\n");
        return 1;
    }
    form.findChild<QToolButton*>(QStringLiteral("BoutDegrade"))->click();
    form.findChild<QToolButton*>(QStringLiteral("BoutVague"))->click();
    if (!form.settings.fmt.GradientOn || !form.settings.fmt.WavesOn) {
        std::fprintf(stderr, "the gradient and the waves are not on\n");
        return 1;
    }

    const int sizes[] = {1000, 8000, 64000};
    std::printf("live preview, gradient and waves on, %d keys each pass (times in ms, median "
                "/ worst):\n\n",
                keys);
    std::printf("paced keys (the page has drawn the key before):\n");
    std::printf("%10s %16s %16s %16s %14s\n", "characters", "key->DOM", "key->painted",
                "window block", "CPU per key");
    QMap<int, std::vector<KeySteps>> paced;
    for (const int n : sizes) {
        if (!bench.show(sampleText(n))) {
            std::fprintf(stderr, "the text of %d characters did not show\n", n);
            return 1;
        }
        std::vector<double> dom, painted, blocks;
        const long pid = QCoreApplication::applicationPid();
        const double cpuBefore = cpuMsOfTree(pid);
        for (int i = 0; i < keys; ++i) {
            const KeySteps steps = bench.key(QChar(u'a' + i % 26), true);
            if (steps.dom < 0 || steps.painted < 0) {
                std::fprintf(stderr, "a key did not show\n");
                return 1;
            }
            dom.push_back(steps.dom);
            painted.push_back(steps.painted);
            blocks.push_back(steps.block);
            paced[n].push_back(steps);
        }
        const double cpuPerKey = (cpuMsOfTree(pid) - cpuBefore) / keys;
        const Figures d = figuresOf(dom), p = figuresOf(painted), b = figuresOf(blocks);
        std::printf("%10d %7.1f / %6.1f %7.1f / %6.1f %7.1f / %6.1f %14.1f\n", n, d.median, d.worst,
                    p.median, p.worst, b.median, b.worst, cpuPerKey);
        std::fflush(stdout);
    }

    std::printf("\nback-to-back keys (the next key as soon as the page took the fragment):\n");
    std::printf("%10s %16s %16s %14s\n", "characters", "key->DOM", "window block", "CPU per key");
    for (const int n : sizes) {
        if (!bench.show(sampleText(n)))
            return 1;
        std::vector<double> dom, blocks;
        const long pid = QCoreApplication::applicationPid();
        const double cpuBefore = cpuMsOfTree(pid);
        for (int i = 0; i < keys; ++i) {
            const KeySteps steps = bench.key(QChar(u'a' + i % 26));
            if (steps.dom < 0) {
                std::fprintf(stderr, "a key did not show\n");
                return 1;
            }
            dom.push_back(steps.dom);
            blocks.push_back(steps.block);
        }
        const double cpuPerKey = (cpuMsOfTree(pid) - cpuBefore) / keys;
        const Figures d = figuresOf(dom), b = figuresOf(blocks);
        std::printf("%10d %7.1f / %6.1f %7.1f / %6.1f %14.1f\n", n, d.median, d.worst, b.median,
                    b.worst, cpuPerKey);
        std::fflush(stdout);
    }

    std::printf("\nwhere a paced key's time goes (median / worst):\n");
    for (const int n : sizes) {
        const std::vector<KeySteps>& all = paced[n];
        const auto of = [&all](double KeySteps::*field) {
            std::vector<double> v;
            for (const KeySteps& s : all)
                v.push_back(s.*field);
            return figuresOf(v);
        };
        const auto line = [](const char* what, Figures f) {
            std::printf("    %-58s %7.2f / %7.2f\n", what, f.median, f.worst);
        };
        std::printf("  %d characters:\n", n);
        line("window thread: the editor's key", of(&KeySteps::editor));
        line("window thread: the update (text read, job handed over)", of(&KeySteps::take));
        line("window thread: the fragment handed to the page", of(&KeySteps::finish));
        line("window thread: busy in all until the DOM has the key", of(&KeySteps::busy));
        line("window thread: of which the window's repaints", of(&KeySteps::repaints));
        line("preview thread and queue: until the fragment is back", of(&KeySteps::worker));
        line("round trip: script sent until the page's answer", of(&KeySteps::roundTrip));
        line("painted after the DOM (drawing + up to one frame)", [&] {
            std::vector<double> v;
            for (const KeySteps& s : all)
                v.push_back(s.painted - s.dom);
            return figuresOf(v);
        }());
        double worstBlock = 0;
        QString worstBy;
        for (const KeySteps& s : all) {
            if (s.block > worstBlock) {
                worstBlock = s.block;
                worstBy = s.blockBy;
            }
        }
        std::printf("    longest window event %.1f ms: %s\n", worstBlock, qPrintable(worstBy));
        const WorkerFigures w = workerFigures(form, sampleText(n), std::min(keys, 50));
        line("preview thread: generation", w.generate);
        line("preview thread: the body read", w.read);
        line("preview thread: the changes worked out", w.changes);
        std::printf("    fragment %.0f bytes, changes per key %.0f bytes (median)\n",
                    w.fragmentBytes, w.changesBytes);
        std::fflush(stdout);
    }

    std::printf("\nthe page's own work per paced key, timed in the page (style and layout made "
                "at once after the changes):\n");
    std::printf("%10s %16s %16s %16s %16s\n", "characters", "changes' script", "style", "layout",
                "then painted");
    for (const int n : sizes) {
        if (!bench.show(sampleText(n)))
            return 1;
        bench.timeThePagesWork();
        std::vector<double> script, style, layout, painted;
        for (int i = 0; i < std::max(1, keys / 4); ++i) {
            const KeySteps steps = bench.key(QChar(u'a' + i % 26), true);
            if (steps.dom < 0)
                return 1;
            const std::vector<double> work = bench.pagesWork();
            script.push_back(work[0]);
            style.push_back(work[1]);
            layout.push_back(work[2]);
            painted.push_back(steps.painted - steps.dom);
        }
        const Figures s = figuresOf(script), st = figuresOf(style), l = figuresOf(layout),
                      p = figuresOf(painted);
        std::printf("%10d %7.1f / %6.1f %7.1f / %6.1f %7.1f / %6.1f %7.1f / %6.1f\n", n, s.median,
                    s.worst, st.median, st.worst, l.median, l.worst, p.median, p.worst);
        std::vector<double> recoloured, appended;
        for (int i = 0; i < 5; ++i) {
            const auto [colour, letter] = bench.layoutAfter(100);
            recoloured.push_back(colour);
            appended.push_back(letter);
        }
        std::printf("%10s style and layout after 100 letters recoloured %.1f, after one letter "
                    "appended %.1f (median of 5)\n",
                    "", figuresOf(recoloured).median, figuresOf(appended).median);
        std::fflush(stdout);
    }

    if (soakUpdates > 0) {
        if (!bench.show(sampleText(soakCharacters)))
            return 1;
        for (int i = 0; i < 200; ++i) // warm up
            bench.key(QChar(u'a' + i % 26));
        const long pid = QCoreApplication::applicationPid();
        const long before = pssOfTree(pid);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < soakUpdates; ++i) {
            // Typing and rubbing out by turns keeps the text's length.
            if (i % 2 == 0) {
                bench.key(QChar(u'a' + (i / 2) % 26));
            } else {
                bool shown = false;
                const auto connection = QObject::connect(bench.live(), &zk::ui::LivePreview::shown,
                                                         [&shown] { shown = true; });
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                QCoreApplication::sendEvent(form.Editor(), &press);
                waitFor([&] { return shown; });
                QObject::disconnect(connection);
            }
        }
        const long after = pssOfTree(pid);
        std::printf("\nsoak: %d live updates on %d characters in %.0f s; PSS of the program and "
                    "its browser processes %.1f MB before, %.1f MB after (%+.1f MB); page "
                    "loaded %d time(s)\n",
                    soakUpdates, soakCharacters, clock.elapsed() / 1000.0, before / 1024.0,
                    after / 1024.0, (after - before) / 1024.0, bench.live()->page()->loads());
    }
    return 0;
}
