// The fixture of the Encode and Decode window tests: a fresh window, shown and active, its
// controls by name, a user's typing, the clipboard and the beep.
#pragma once

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <memory>

#include "BeepRecorder.h"
#include "WindowDriver.h"
#include "XPCmdButton.h"
#include "forms/Controls.h"

namespace kavrel::test {

inline const QString kWaiting = QStringLiteral("Waithing for input...");

template <class Window>
class ConversionWindowTest : public ::testing::Test {
protected:
    // The names of the window's option array and of its boxes: "optEncode", "txtEnc".
    ConversionWindowTest(const char *options, const char *boxes)
        : options_(QLatin1String(options)), boxes_(QLatin1String(boxes)) {}

    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        window = std::make_unique<Window>(&owner);
        ASSERT_TRUE(showActive(window.get()));
    }
    void TearDown() override { window.reset(); }

    template <class T>
    T *control(const QString &name) const {
        return forms::control<T>(window.get(), name);
    }
    XPCmdButton *button(const char *name) const {
        return control<XPCmdButton>(QLatin1String(name));
    }
    QRadioButton *option(int index) const {
        return control<QRadioButton>(options_ + QStringLiteral("(%1)").arg(index));
    }
    // The index of the chosen source, -1 for none.
    int selected() const {
        for (int i = 0; i < 3; ++i) {
            if (option(i)->isChecked()) {
                return i;
            }
        }
        return -1;
    }
    QLineEdit *fileBox() const { return control<QLineEdit>(boxes_ + QLatin1String("File")); }
    QLineEdit *urlBox() const { return control<QLineEdit>(boxes_ + QLatin1String("Url")); }
    QPlainTextEdit *textBox() const {
        return control<QPlainTextEdit>(boxes_ + QLatin1String("Text"));
    }
    QString status() const { return control<QLabel>(QStringLiteral("lblStatus"))->text(); }
    // What the status line says beyond its fixed words, in its tooltip.
    QString statusNote() const { return control<QLabel>(QStringLiteral("lblStatus"))->toolTip(); }

    // Waits, with the event loop running, until a file conversion has ended. Called as
    // ASSERT_NO_FATAL_FAILURE(finishConversion()): one that never ends stops the test.
    void finishConversion() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isConverting(); }, 60000))
            << "still converting after 60 s; the status line says \"" << status().toStdString()
            << '"';
    }

    // Clicks into the Text box and types line by line, with Enter between the lines.
    void typeText(const QString &text) {
        click(textBox());
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(textBox(), Qt::Key_Return);
            }
            QTest::keyClicks(textBox(), lines[i]);
        }
    }
    void typeUrl(const QString &text) {
        click(urlBox());
        QTest::keyClicks(urlBox(), text);
    }
    static void putOnClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }

    QWidget owner;
    std::unique_ptr<Window> window;
    BeepRecorder beep;

private:
    QString options_;
    QString boxes_;
};

}  // namespace kavrel::test
