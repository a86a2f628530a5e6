// Which argument texts start the firewall switches, and the program's own paths.
#include <gtest/gtest.h>

#include <QDir>

#include "StartAction.h"
#include "modMAIN.h"

using kavrel::StartAction;

namespace {

// startActionFor lower-cases the whole text and matches it exactly against -fadd and -frem; a
// leading or trailing blank, a second switch, a slash, a missing dash or an extra letter all give
// ShowMainWindow.
TEST(StartAction, WholeTextLowerCasedMustBeTheSwitch) {
    struct Row {
        const char *text;
        StartAction action;
    };
    for (const Row &row : {
             Row{"-fadd", StartAction::AddFirewallException},
             Row{"-FADD", StartAction::AddFirewallException},
             Row{"-frem", StartAction::RemoveFirewallException},
             Row{"-FRem", StartAction::RemoveFirewallException},
             // anything more, less or else starts normally
             Row{"", StartAction::ShowMainWindow},
             Row{"-fadd -frem", StartAction::ShowMainWindow},
             Row{"/fadd", StartAction::ShowMainWindow},
             Row{"fadd", StartAction::ShowMainWindow},
             Row{" -fadd", StartAction::ShowMainWindow},
             Row{"-fadd ", StartAction::ShowMainWindow},
             Row{"-faddx", StartAction::ShowMainWindow},
         }) {
        // The quotes around the text in the message show any stray blanks a failing row held.
        EXPECT_EQ(kavrel::startActionFor(QString::fromLatin1(row.text)), row.action)
            << '"' << row.text << '"';
    }
}

// withTrailingSeparator adds a separator only when the path does not already end in one:
// /opt/kavrel gains one, while /opt/ and the root stay as they are.
TEST(AppPath, OneTrailingSeparator) {
    const QString sep = QDir::separator();
    EXPECT_EQ(kavrel::withTrailingSeparator(sep + "opt" + sep + "kavrel"),
              sep + "opt" + sep + "kavrel" + sep);
    EXPECT_EQ(kavrel::withTrailingSeparator(sep + "opt" + sep), sep + "opt" + sep);
    EXPECT_EQ(kavrel::withTrailingSeparator(sep), sep) << "a root stays as it is";
}

}  // namespace
