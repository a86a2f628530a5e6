// The conversion windows with big inputs, driven as a user would: 32 MiB of text pasted
// into the Encode window's Text box and encoded (until the status line is painted), its
// Base64 pasted into the Decode window and decoded, the result viewer opened on the
// Base64, big one-line pastes into the Url and Text boxes (time to the status, then the
// processor time the window takes over 5 idle seconds with the box focused), and a big
// file encoded through the window (time to the first progress, the longest the event
// loop was held). Run it offscreen or on a display; each iteration builds the window
// afresh. KAVREL_BENCH_FILE_MIB sets the file's size (2048), TMPDIR its folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "ConversionWindow.h"
#include "ProgramResult.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "frmDECODE.h"
#include "frmENCODE.h"
#include "viewer/ByteViews.h"
#include "viewer/HexView.h"
#include "viewer/frmVIEW.h"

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

// Shows a fresh window and waits until it is on the screen; a window that never gets there
// ends the benchmark with an error.
bool showWindow(QWidget &window, benchmark::State &state) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not shown");
        return false;
    }
    return true;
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
        if (!showWindow(window, state)) {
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
    if (!showWindow(window, state)) {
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

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMiB() {
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// A one-line clipboard text pasted with a Paste button and converted: to_status_s from
// the press on Paste until the status line is painted; then idle_cpu_pct, the share of
// one processor the window takes over 5 seconds with the box focused and its cursor
// blinking, and the memory the window holds beyond what it held before: pasted_MiB with
// the text in its box, added_MiB with the result kept as well.
template <class Window>
void pasteLongLine(benchmark::State &state, const QString &line, const char *pasteButton,
                   const char *convertButton, const char *box) {
    QGuiApplication::clipboard()->setText(line);
    double toStatus = 0;
    double idleShare = 0;
    double addedMiB = 0;
    double pastedMiB = 0;
    for (auto _ : state) {
        QWidget owner;
        Window window(&owner);
        if (!showWindow(window, state)) {
            break;
        }
        const double before = residentMiB();
        auto *status = control<QLabel>(&window, "lblStatus");
        QElapsedTimer clock;
        clock.start();
        click(control<XPCmdButton>(&window, pasteButton));
        const double pasteSeconds = secondsSince(clock);
        pastedMiB += residentMiB() - before;
        clock.start();
        click(control<XPCmdButton>(&window, convertButton));
        status->repaint();
        const double seconds = pasteSeconds + secondsSince(clock);
        toStatus += seconds;
        state.SetIterationTime(seconds);
        if (kavrel::stResult.isEmpty()) {
            state.SkipWithError("not converted");
            break;
        }
        control<QWidget>(&window, box)->setFocus();
        const double cpuBefore = processorSeconds();
        QTest::qWait(5000);
        idleShare += (processorSeconds() - cpuBefore) / 5.0 * 100.0;
        addedMiB += residentMiB() - before;
    }
    state.counters["to_status_s"] =
        benchmark::Counter(toStatus, benchmark::Counter::kAvgIterations);
    state.counters["idle_cpu_pct"] =
        benchmark::Counter(idleShare, benchmark::Counter::kAvgIterations);
    state.counters["added_MiB"] = benchmark::Counter(addedMiB, benchmark::Counter::kAvgIterations);
    state.counters["pasted_MiB"] =
        benchmark::Counter(pastedMiB, benchmark::Counter::kAvgIterations);
    state.counters["text_MiB"] =
        static_cast<double>(line.size()) * 2.0 / (1024.0 * 1024.0);  // as UTF-16
}

// 28 MiB of Base64 in one line, pasted into the Decode window's Url box and decoded.
void decodeLongUrl(benchmark::State &state) {
    QString bytes(21 * 1024 * 1024, u'k');
    for (qsizetype i = 0; i < bytes.size(); i += 7) {
        bytes[i] = QChar(u'a' + static_cast<char16_t>(i % 26));
    }
    const QString base64 = clsBASE64().Encode(bytes).remove(QStringLiteral("\r\n"));
    pasteLongLine<frmDECODE>(state, base64, "cmdUrlPaste", "cmdDecode", "txtDecUrl");
}

// 5 MiB of text without a line break, pasted into the Encode window's Text box.
void encodeLongTextLine(benchmark::State &state) {
    QString line(5 * 1024 * 1024, u'w');
    for (qsizetype i = 0; i < line.size(); i += 6) {
        line[i] = u' ';
    }
    pasteLongLine<frmENCODE>(state, line, "cmdTextPaste", "cmdEncode", "txtEncText");
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The process's peak memory since the last resetPeak(), from VmHWM.
double peakGiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / (1024.0 * 1024.0);
        }
    }
    return -1;
}

// Starts the peak afresh at what the process holds now (Linux: clear_refs 5).
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// KAVREL_BENCH_HUGE_MB megabytes of data (200: 270 MB of text) as one line of Base64;
// `seed` makes texts that differ.
QString hugeBase64Line(unsigned seed) {
    const char *sizeSetting = std::getenv("KAVREL_BENCH_HUGE_MB");
    const qsizetype megabytes = sizeSetting != nullptr ? std::atoll(sizeSetting) : 200;
    QByteArray data(megabytes * 1000 * 1000, '\0');
    for (qsizetype i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(((static_cast<unsigned>(i) + seed) * 2654435761U) >> 13);
    }
    return QString::fromLatin1(data.toBase64());
}

// Two huge lines pasted one over the other into the Decode window's Text box with its
// Paste button, so that the first is kept by undo: second_paste_cpu_s, and
// two_texts_gib, the peak while the second is pasted, over the first text held by the
// box and the second by the clipboard (1.08 GB of text for 200 MB of data); undo_s, the
// time undo takes to show the first text again.
void pasteOverAHugeText(benchmark::State &state) {
    for (auto _ : state) {
        frmDECODE window(nullptr);
        if (!showWindow(window, state)) {
            return;
        }
        QGuiApplication::clipboard()->setText(hugeBase64Line(1));
        click(control<XPCmdButton>(&window, "cmdTextPaste"));
        QGuiApplication::clipboard()->setText(hugeBase64Line(2));
        // Only the two texts and the window from here: making the second is not counted.
        resetPeak();
        const double cpu = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        click(control<XPCmdButton>(&window, "cmdTextPaste"));
        state.SetIterationTime(secondsSince(clock));
        state.counters["second_paste_cpu_s"] = cpuSeconds() - cpu;
        state.counters["two_texts_gib"] = peakGiB();
        auto *box = control<QPlainTextEdit>(&window, "txtDecText");
        box->setFocus();
        clock.restart();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        state.counters["undo_s"] = secondsSince(clock);
        state.counters["peak_gib"] = peakGiB();
        if (window.boxText(kavrel::Source::Text) != hugeBase64Line(1)) {
            state.SkipWithError("undo did not bring the first text back");
        }
        QGuiApplication::clipboard()->clear();
    }
}

// One line of Base64 for KAVREL_BENCH_HUGE_MB megabytes of data (200: 270 MB of text),
// pasted into the Decode window's Text box, decoded and viewed: paste_cpu_s, decode_cpu_s
// and decode_mb_s (megabytes of text decoded per second), view_s until the viewer is
// shown, and peak_gib, the process's peak memory from the paste on, the clipboard's text
// (540 MB) included.
void pasteDecodeViewHugeLine(benchmark::State &state) {
    QGuiApplication::clipboard()->setText(hugeBase64Line(0));
    for (auto _ : state) {
        // What the bench made the text from is gone; the clipboard's text stays counted.
        resetPeak();
        state.counters["start_gib"] = peakGiB();
        frmDECODE window(nullptr);
        if (!showWindow(window, state)) {
            return;
        }
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuSeconds();
        click(control<XPCmdButton>(&window, "cmdTextPaste"));
        state.counters["paste_cpu_s"] = cpuSeconds() - cpu;
        state.counters["paste_peak_gib"] = peakGiB();
        const qsizetype length = window.boxText(kavrel::Source::Text).size();
        cpu = cpuSeconds();
        click(control<XPCmdButton>(&window, "cmdDecode"));
        const double decodeCpu = cpuSeconds() - cpu;
        state.counters["decode_cpu_s"] = decodeCpu;
        state.counters["decode_peak_gib"] = peakGiB();
        state.counters["decode_mb_s"] = static_cast<double>(length) / 1e6 / decodeCpu;
        QElapsedTimer viewing;
        viewing.start();
        QTimer::singleShot(0, [&state, &viewing] {
            QWidget *viewer = QApplication::activeModalWidget();
            if (viewer != nullptr) {
                if (QTest::qWaitForWindowExposed(viewer)) {
                    state.counters["view_s"] = secondsSince(viewing);
                }
                viewer->close();
            }
        });
        click(control<XPCmdButton>(&window, "cmdView"));
        state.SetIterationTime(secondsSince(clock));
        state.counters["peak_gib"] = peakGiB();
        kavrel::clearResult();
    }
}

// A big file (zeros, made sparse, so that making it costs nothing) encoded through the
// Encode window: first_progress_s until the status line first shows progress beyond 0 %,
// longest_wait_ms the longest a 10 ms timer waited for the event loop meanwhile (what a
// repaint would wait), total_s until the status line reads the result.
void encodeBigFile(benchmark::State &state) {
    const char *sizeSetting = std::getenv("KAVREL_BENCH_FILE_MIB");
    const qint64 mib = sizeSetting != nullptr ? std::atoll(sizeSetting) : 2048;
    QTemporaryDir dir;
    const QString input = dir.filePath("big.bin");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(mib * 1024 * 1024)) {
            state.SkipWithError("cannot make the input");
            return;
        }
    }
    double firstProgress = 0;
    double longestWait = 0;
    double total = 0;
    for (auto _ : state) {
        QWidget owner;
        frmENCODE window(&owner);
        if (!showWindow(window, state)) {
            break;
        }
        auto *status = control<QLabel>(&window, "lblStatus");
        control<QWidget>(&window, "txtEncFile")->setProperty("text", input);
        // The Save dialog gets the output's name, typed as a user types it.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *name = dialog != nullptr ? dialog->findChild<QWidget *>("fileNameEdit") : nullptr;
            if (name == nullptr || !dialog->isVisible()) {
                return;
            }
            answer.stop();
            name->setFocus();
            name->setProperty("text", dir.filePath("big.b64"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        answer.start();
        QElapsedTimer clock;
        clock.start();
        click(control<XPCmdButton>(&window, "cmdEncode"));
        double first = -1;
        qint64 lastTick = clock.nsecsElapsed();
        qint64 wait = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            wait = std::max(wait, now - lastTick);
            lastTick = now;
            status->repaint();
            if (first < 0 && status->text().endsWith(u'%') && !status->text().endsWith(" 0%")) {
                first = secondsSince(clock);
            }
        });
        ticker.start();
        (void)QTest::qWaitFor([&] { return !window.isConverting(); }, 600'000);
        ticker.stop();
        total += secondsSince(clock);
        state.SetIterationTime(secondsSince(clock));
        if (!status->text().startsWith("FILE successfully Encoded as: ")) {
            state.SkipWithError("not encoded");
            break;
        }
        firstProgress += first >= 0 ? first : secondsSince(clock);  // too quick to show any
        longestWait = std::max(longestWait, static_cast<double>(wait) / 1e6);
        QFile::remove(dir.filePath("big.b64"));
    }
    state.counters["first_progress_s"] =
        benchmark::Counter(firstProgress, benchmark::Counter::kAvgIterations);
    state.counters["longest_wait_ms"] = longestWait;
    state.counters["total_s"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.counters["file_MiB"] = static_cast<double>(mib);
}

// Close pressed while a file conversion waits in the system for a pipe's other end (as
// input: nobody writes; as output: nobody reads): close_ms until the window is gone.
void closeDuringABlockedPipe(benchmark::State &state) {
    const bool pipeIsOutput = state.range(0) != 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe");
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) {
            state.SkipWithError("cannot make the pipe");
            break;
        }
        const QString other = dir.filePath(pipeIsOutput ? "in.bin" : "out.b64");
        {
            QFile file(other);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1 << 20, 'p')) < 0) {
                state.SkipWithError("cannot make the file");
                break;
            }
        }
        QWidget owner;
        frmENCODE window(&owner);
        if (!showWindow(window, state)) {
            break;
        }
        control<QWidget>(&window, "txtEncFile")->setProperty("text", pipeIsOutput ? other : fifo);
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            if (auto *name = dialog->findChild<QWidget *>("fileNameEdit"); name != nullptr) {
                name->setFocus();
                name->setProperty("text", pipeIsOutput ? fifo : other);
                QTest::keyClick(name, Qt::Key_Return);
            } else {
                QTest::keyClick(dialog, Qt::Key_Y, Qt::AltModifier);  // replace: Yes
            }
        });
        answer.start();
        click(control<XPCmdButton>(&window, "cmdEncode"));
        (void)QTest::qWaitFor([&] { return window.isConverting(); }, 5000);
        answer.stop();
        QTest::qWait(200);  // the work now waits in the system
        QElapsedTimer clock;
        clock.start();
        click(control<XPCmdButton>(&window, "cmdClose"));
        (void)QTest::qWaitFor([&] { return !window.isVisible(); }, 10'000);
        state.SetIterationTime(secondsSince(clock));
        state.counters["close_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // The other end comes, so that the stopped work ends.
        const int end = ::open(QFile::encodeName(fifo).constData(),
                               (pipeIsOutput ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
        if (end >= 0) {
            QTest::qWait(100);
            ::close(end);
        }
    }
}

// A decoded result of 256 MiB of bytes that are not text, in the viewer: opened_s until the
// viewer is on the screen, hex_s until its hex view is painted, and longest_key_ms the
// longest a key (Page Down, End, Home, arrows) took to scroll and repaint it.
void hexViewOfABigResult(benchmark::State &state) {
    QByteArray bytes(256 * 1024 * 1024, '\0');
    quint32 seed = 1;
    for (char &byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    kavrel::keepResult(QString::fromLocal8Bit(bytes), bytes);
    double opened = 0;
    double hexShown = 0;
    double longestKey = 0;
    for (auto _ : state) {
        QWidget owner;
        QElapsedTimer clock;
        clock.start();
        frmVIEW viewer(&owner);
        if (!showWindow(viewer, state)) {
            break;
        }
        opened += secondsSince(clock);
        clock.start();
        viewer.byteViews().show(kavrel::ByteView::Hex);
        auto *hex = control<kavrel::HexView>(&viewer, "hexView");
        hex->repaint();
        hexShown += secondsSince(clock);
        state.SetIterationTime(secondsSince(clock));
        for (int i = 0; i < 200; ++i) {
            const Qt::Key keys[] = {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Home,
                                    Qt::Key_Down};
            clock.start();
            QTest::keyClick(hex, keys[i % 5]);
            hex->repaint();
            longestKey = std::max(longestKey, secondsSince(clock) * 1000.0);
        }
        if (hex->topRow() != 1) {
            state.SkipWithError("the keys did not scroll");
            break;
        }
    }
    kavrel::clearResult();
    state.counters["opened_s"] = benchmark::Counter(opened, benchmark::Counter::kAvgIterations);
    state.counters["hex_s"] = benchmark::Counter(hexShown, benchmark::Counter::kAvgIterations);
    state.counters["longest_key_ms"] = longestKey;
}

}  // namespace

BENCHMARK(hexViewOfABigResult)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(decodeLongUrl)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(encodeLongTextLine)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(encodeBigFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(pasteIntoUrlBox)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(encodeThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(decodeThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(pasteDecodeViewHugeLine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(pasteOverAHugeText)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(closeDuringABlockedPipe)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(openViewer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
