// The conversion windows with big texts, driven as a user would: 32 MiB of text pasted
// into the Encode window's Text box and encoded (until the status line is painted), its
// Base64 pasted into the Decode window and decoded, the result viewer opened on the
// Base64, and a big one-line paste into the Url box. Run it offscreen or
// on a display; each iteration builds the window afresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ProgramResult.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "frmDECODE.h"
#include "frmENCODE.h"
#include "frmVIEW.h"

namespace {

using kavrel::forms::control;

constexpr qsizetype kTextSize = 32 * 1024 * 1024;

// Prose-like lines of 60 to 90 characters, LF line ends, 32 MiB in all.
const QString &bigText() {
    static const QString text = [] {
        const QString words[] = {"base64", "encode", "window", "the",   "a",   "of",    "kavrel",
                                 "text",   "line",   "quick",  "brown", "fox", "jumps", "over"};
        QString t;
        t.reserve(kTextSize);
        std::size_t n = 0;
        while (t.size() < kTextSize) {
            QString line;
            while (line.size() < 60 + static_cast<qsizetype>(n % 31)) {
                line += words[n++ % std::size(words)] + u' ';
            }
            t += line + u'\n';
        }
        t.truncate(kTextSize);
        return t;
    }();
    return text;
}

void click(QWidget *control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

double secondsSince(const QElapsedTimer &clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// One way through a fresh conversion window: the clipboard text pasted with one Paste
// button (nobody types megabytes), the conversion button clicked, the status line painted.
// Reports paste_s, click_s and, for the Text box, box_filled_s: the box goes on filling
// after the click, and that is how long until it holds everything.
template <class Window>
void pasteAndConvert(benchmark::State &state, const QString &clipboardText, const char *pasteButton,
                     const char *convertButton, const char *textBox,
                     const std::function<bool()> &converted) {
    QGuiApplication::clipboard()->setText(clipboardText);
    double pasteSeconds = 0;
    double clickSeconds = 0;
    double filledSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget owner;
        Window window(&owner);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("window not shown");
            break;
        }
        auto *status = control<QLabel>(&window, "lblStatus");
        state.ResumeTiming();

        QElapsedTimer whole;
        whole.start();
        click(control<XPCmdButton>(&window, pasteButton));
        QApplication::processEvents();
        pasteSeconds += secondsSince(whole);
        QElapsedTimer clock;
        clock.start();
        click(control<XPCmdButton>(&window, convertButton));
        status->repaint();
        clickSeconds += secondsSince(clock);

        state.PauseTiming();
        if (textBox != nullptr) {
            auto *box = control<QPlainTextEdit>(&window, textBox);
            (void)QTest::qWaitFor([box] { return !box->isReadOnly(); }, 60'000);
            filledSeconds += secondsSince(whole);
        }
        if (!converted()) {
            state.SkipWithError("not converted");
        }
        state.ResumeTiming();
    }
    state.counters["paste_s"] =
        benchmark::Counter(pasteSeconds, benchmark::Counter::kAvgIterations);
    state.counters["click_s"] =
        benchmark::Counter(clickSeconds, benchmark::Counter::kAvgIterations);
    if (textBox != nullptr) {
        state.counters["box_filled_s"] =
            benchmark::Counter(filledSeconds, benchmark::Counter::kAvgIterations);
    }
}

// 32 MiB of text pasted into the Encode window's Text box and encoded.
void encodeThroughWindow(benchmark::State &state) {
    pasteAndConvert<frmENCODE>(state, bigText(), "cmdTextPaste", "cmdEncode", "txtEncText",
                               [] { return kavrel::stResult.size() > bigText().size(); });
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

// View clicked on a 32 MiB text's result: the time until the viewer shows the start of
// the text (the iteration time) and until the whole text is in its box (filled_s).
void openViewer(benchmark::State &state) {
    QWidget owner;
    frmENCODE window(&owner);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not shown");
        return;
    }
    control<QPlainTextEdit>(&window, "txtEncText")->setPlainText(bigText());
    click(control<QPlainTextEdit>(&window, "txtEncText"));
    click(control<XPCmdButton>(&window, "cmdEncode"));
    const QString result = kavrel::stResult;
    double filledSeconds = 0;
    for (auto _ : state) {
        kavrel::stResult = result;
        QElapsedTimer clock;
        clock.start();
        double shown = 0;
        QTimer::singleShot(0, [&] {
            auto *viewer = qobject_cast<frmVIEW *>(QApplication::activeModalWidget());
            if (viewer == nullptr) {
                return;
            }
            (void)QTest::qWaitForWindowExposed(viewer);
            control<QPlainTextEdit>(viewer, "txtView")->repaint();
            shown = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            (void)QTest::qWaitFor([viewer] { return viewer->isFilled(); }, 60'000);
            filledSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
            viewer->close();
        });
        click(control<XPCmdButton>(&window, "cmdView"));
        state.SetIterationTime(shown);
    }
    state.counters["filled_s"] =
        benchmark::Counter(filledSeconds, benchmark::Counter::kAvgIterations);
    state.counters["result_MiB"] = static_cast<double>(result.size()) / (1024.0 * 1024.0);
}

// The Base64 of the 32 MiB text (43.9 MiB in lines) pasted into the Decode window's Text
// box and decoded.
void decodeThroughWindow(benchmark::State &state) {
    pasteAndConvert<frmDECODE>(state, clsBASE64().Encode(bigText()), "cmdTextPaste", "cmdDecode",
                               "txtDecText", [] { return kavrel::stResult == bigText(); });
}

// A one-line text of 4 MiB pasted into the Url box (the box lays out its whole line) and
// encoded from there.
void pasteIntoUrlBox(benchmark::State &state) {
    QString line = QStringLiteral("http://example.org/?q=");
    line += QString(4 * 1024 * 1024 - line.size(), u'a');
    pasteAndConvert<frmENCODE>(state, line, "cmdUrlPaste", "cmdEncode", nullptr,
                               [] { return !kavrel::stResult.isEmpty(); });
}

}  // namespace

BENCHMARK(pasteIntoUrlBox)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(encodeThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(decodeThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(openViewer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
