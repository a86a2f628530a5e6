// The file dialogs as the conversion windows use them, and the hook that centres every
// dialog on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "DialogCentring.h"
#include "ModalAnswer.h"
#include "ProgramResult.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "WindowDriver.h"
#include "XPCmdButton.h"
#include "dialogs/DialogFilters.h"
#include "forms/Controls.h"
#include "frmDECODE.h"
#include "frmENCODE.h"
#include "modCMDLG.h"
#include "viewer/frmVIEW.h"

using kavrel::dialogs::centredOrigin;
using kavrel::dialogs::systemFilterList;
using kavrel::forms::control;
using kavrel::test::answerModal;
using kavrel::test::readAll;
using kavrel::test::TempDir;

namespace {

const QString kAllFiles = QStringLiteral("All Files (*.*)|*.*");
const QString kBase64Files = QStringLiteral("Base64 Encoded Files (*.b64)|*.b64");

struct CentringCase {
    QSize screen;
    QSize window;
    QPoint origin;
};

TEST(DialogCentring, HalvesRoundToTheEvenNeighbour) {
    const CentringCase cases[] = {
        {{1024, 768}, {400, 300}, {312, 234}}, {{1024, 768}, {401, 300}, {312, 234}},  // 311.5
        {{1024, 768}, {403, 301}, {310, 234}},  // 310.5, 233.5
        {{1024, 768}, {405, 299}, {310, 234}},  // 309.5, 234.5
        {{800, 600}, {900, 700}, {-50, -50}},   // larger than the screen
        {{800, 600}, {803, 600}, {-2, 0}},      // -1.5
    };
    for (const CentringCase &c : cases) {
        EXPECT_EQ(centredOrigin(c.screen, c.window), c.origin)
            << c.window.width() << " x " << c.window.height();
    }
}

TEST(DialogFilter, PairsBecomeNameFiltersAndStarDotStarEveryFile) {
    EXPECT_EQ(modCMDLG::SetDialogFilter(kAllFiles), QStringList{"All Files (*.*) (*)"});
    EXPECT_EQ(modCMDLG::SetDialogFilter(kBase64Files),
              QStringList{"Base64 Encoded Files (*.b64) (*.b64)"});
    EXPECT_EQ(modCMDLG::SetDialogFilter("Text|*.txt;*.log|All|*.*"),
              (QStringList{"Text (*.txt *.log)", "All (*)"}));
    EXPECT_EQ(modCMDLG::SetDialogFilter(QString()), QStringList{});
}

TEST(DialogFilter, TheSystemDialogsListEndsInTwoNuls) {
    using namespace Qt::Literals::StringLiterals;
    EXPECT_EQ(systemFilterList(kBase64Files), u"Base64 Encoded Files (*.b64)\0*.b64\0\0"_s);
    EXPECT_EQ(systemFilterList("Text|*.txt;*.log|All|*.*"), u"Text\0*.txt;*.log\0All\0*.*\0\0"_s);
}

class FileDialogs : public ::testing::Test {
protected:
    void TearDown() override { modCMDLG::RemoveDialogHook(); }
    TempDir dir;
};

TEST_F(FileDialogs, OpenReturnsTheChosenFileAlsoWithoutADot) {
    const QString file = dir.write("README", "text");
    QString title;
    bool ownerless = false;
    answerModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        ownerless = dialog->parentWidget() == nullptr;
        kavrel::test::choose(dialog, file);
    });
    EXPECT_EQ(modCMDLG::ShowOpenDialog("Select File to Encode...", kAllFiles, QString()),
              QDir::toNativeSeparators(file));
    EXPECT_EQ(title, "Select File to Encode...");
    EXPECT_TRUE(ownerless);
}

// The list in its detail view shows every column whole: no date or size cut short, and
// all of them in sight at the dialog's first size.
TEST_F(FileDialogs, TheListShowsItsColumnsWhole) {
    dir.write("a file with a rather long name of its own.b64", "QUJD");
    std::vector<std::pair<int, int>> cut;  // column, width short of its entries
    int columns = 0;
    int room = 0;
    int rows = 0;
    bool complete = false;  // every entry has a text in every column
    answerModal<QFileDialog>([&](QFileDialog *dialog) {
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (list != nullptr) {
            // This test's folder, not the one the last dialog was answered in, which an
            // earlier test has removed since.
            dialog->setDirectory(dir.path(""));
            dialog->setViewMode(QFileDialog::Detail);
            QHeaderView *header = list->header();
            const QAbstractItemModel *model = list->model();
            // The folder's entries and their sizes and dates come in from another thread,
            // and the columns take their widths after them: what the user sees once every
            // entry has all its columns counts.
            const auto measure = [&] {
                cut.clear();
                complete = model->rowCount(list->rootIndex()) > 0;
                for (int column = 1; column < header->count(); ++column) {
                    int needed = 0;
                    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                        const QModelIndex entry = model->index(row, column, list->rootIndex());
                        const QString shown = model->data(entry).toString();
                        // A folder has no size to show.
                        const bool folder = QFileInfo(model
                                                          ->data(entry.siblingAtColumn(0),
                                                                 QFileSystemModel::FilePathRole)
                                                          .toString())
                                                .isDir();
                        complete = complete && (folder || !shown.isEmpty());
                        needed = std::max(needed, list->fontMetrics().horizontalAdvance(shown));
                    }
                    if (needed > header->sectionSize(column)) {
                        cut.emplace_back(column, needed - header->sectionSize(column));
                    }
                }
                return complete && cut.empty();
            };
            static_cast<void>(QTest::qWaitFor(measure, 10000));  // what it saw is checked below
            columns = header->length();
            room = list->viewport()->width();
            rows = list->model()->rowCount(list->rootIndex());
        }
        kavrel::test::cancel(dialog);
    });
    modCMDLG::ShowOpenDialog("Select File to Decode...", kBase64Files, "*.b64");
    ASSERT_GT(columns, 0);
    ASSERT_GT(rows, 0) << "the folder's entries never came";
    ASSERT_TRUE(complete) << "an entry's size, type or date never came";
    EXPECT_TRUE(cut.empty()) << "column " << cut.front().first << " short by " << cut.front().second
                             << " px";
    EXPECT_LE(columns, room);
}

TEST_F(FileDialogs, OpenRefusesAMissingFileAndCancelGivesNothing) {
    bool warned = false;
    answerModal<QFileDialog>([&](QFileDialog *dialog) {
        answerModal<QMessageBox>([&, dialog](QMessageBox *box) {
            warned = true;
            box->accept();
            kavrel::test::cancel(dialog);
        });
        kavrel::test::choose(dialog, dir.path("missing.b64"));
    });
    EXPECT_EQ(modCMDLG::ShowOpenDialog("Select File to Decode...", kBase64Files, "*.b64"), "");
    EXPECT_TRUE(warned) << "the dialog said the file does not exist";
}

TEST_F(FileDialogs, SaveCancelledGivesNothingNotTheProposedName) {
    QString proposed;
    answerModal<QFileDialog>([&](QFileDialog *dialog) {
        proposed = kavrel::test::nameShown(dialog);
        kavrel::test::cancel(dialog);
    });
    EXPECT_EQ(
        modCMDLG::ShowSaveDialog("Save Encoded File As...", kBase64Files, ".b64", "report.pdf.b64"),
        "");
    EXPECT_EQ(proposed, "report.pdf.b64");
}

// Each dialog starts from its own settings: after an Open dialog, which wants an existing
// file, the Save dialog still takes a new one, and adds its default extension.
TEST_F(FileDialogs, SaveAfterOpenTakesANewFileWithTheDefaultExtension) {
    const QString existing = dir.write("in.txt", "x");
    answerModal<QFileDialog>([&](QFileDialog *d) { kavrel::test::choose(d, existing); });
    ASSERT_FALSE(modCMDLG::ShowOpenDialog("Open", kAllFiles, QString()).isEmpty());

    answerModal<QFileDialog>([&](QFileDialog *d) { kavrel::test::choose(d, dir.path("out")); });
    EXPECT_EQ(modCMDLG::ShowSaveDialog("Save", kBase64Files, ".b64", "in.txt.b64"),
              QDir::toNativeSeparators(dir.path("out.b64")));
}

// Names beyond ASCII and beyond any one code page (Windows-1252's 0x80 to 0x9F among
// them) come back from both dialogs as chosen.
TEST_F(FileDialogs, NamesBeyondTheCodePageComeBackAsChosen) {
    for (const QString &name : {QString::fromUtf8("donn\xc3\xa9"
                                                  "es-\xe6\x97\xa5\xe6\x9c\xac.bin"),
                                QString::fromUtf8("price\xe2\x82\xac.bin")}) {
        const QString file = dir.write(name, "text");
        answerModal<QFileDialog>([&](QFileDialog *d) { kavrel::test::choose(d, file); });
        EXPECT_EQ(modCMDLG::ShowOpenDialog("Open", kAllFiles, QString()),
                  QDir::toNativeSeparators(file))
            << name.toStdString();
        const QString saved = dir.path(name + QStringLiteral(".b64"));
        answerModal<QFileDialog>([&](QFileDialog *d) { kavrel::test::choose(d, saved); });
        EXPECT_EQ(modCMDLG::ShowSaveDialog("Save", kBase64Files, ".b64", name + ".b64"),
                  QDir::toNativeSeparators(saved))
            << name.toStdString();
    }
}

// The question comes once, after the dialog closed, about the file that will be written;
// No goes back to the dialog with the name that was chosen.
TEST_F(FileDialogs, SaveAsksOnceBeforeTheWrittenFileIsReplaced) {
    const QString existing = dir.write("kept.b64", "old");
    dir.write("report.pdf", "old");
    struct Case {
        QMessageBox::StandardButton answer;
        QString typed;
        modCMDLG::WrittenPath written;
        const char *question;  // none: not asked
        QString chosen;        // with the default extension the dialog adds
    };
    const modCMDLG::WrittenPath dropB64 = [](const QString &chosen) {
        return QString(chosen).replace(QStringLiteral(".b64"), QString());
    };
    const Case cases[] = {
        {QMessageBox::No, existing, {}, "kept.b64 already exists.\nDo you want to replace it?", ""},
        {QMessageBox::Yes,
         existing,
         {},
         "kept.b64 already exists.\nDo you want to replace it?",
         existing},
        {QMessageBox::Yes, dir.path("report.pdf.b64"), dropB64,
         "report.pdf already exists.\nDo you want to replace it?", dir.path("report.pdf.b64")},
        {QMessageBox::No, dir.path("report.pdf.b64"), dropB64,
         "report.pdf already exists.\nDo you want to replace it?", ""},
        // kept.b64 exists, but what is written is "kept", which does not.
        {QMessageBox::Yes, dir.path("kept"), dropB64, nullptr, dir.path("kept.b64")},
    };
    for (const Case &c : cases) {
        QStringList questions;
        QString shownAgain;
        answerModal<QFileDialog>([&](QFileDialog *dialog) {
            if (c.question == nullptr) {
                kavrel::test::choose(dialog, c.typed);
                return;
            }
            answerModal<QMessageBox>([&](QMessageBox *box) {
                questions << box->text();
                if (c.answer == QMessageBox::No) {
                    answerModal<QFileDialog>([&](QFileDialog *again) {
                        shownAgain = kavrel::test::nameShown(again);
                        kavrel::test::cancel(again);
                    });
                }
                kavrel::test::click(box->button(c.answer));
            });
            kavrel::test::choose(dialog, c.typed);
        });
        const QString chosen =
            modCMDLG::ShowSaveDialog("Save", kBase64Files, ".b64", "x.b64", c.written);
        const QString typedName = QFileInfo(c.typed).fileName();
        EXPECT_EQ(questions, c.question ? QStringList{c.question} : QStringList{})
            << typedName.toStdString();
        EXPECT_EQ(shownAgain, c.answer == QMessageBox::No ? typedName : "") << "back in the dialog";
        EXPECT_EQ(chosen, QDir::toNativeSeparators(c.chosen)) << typedName.toStdString();
    }
    EXPECT_EQ(readAll(existing), "old");
}

enum class Conversion { Encode, Decode };

struct WindowDialogCase {
    Conversion window;
    const char *button;   // opens the dialog
    const char *fileBox;  // given a path first, for the Save dialog; none for Browse
    const char *title;
    const char *filter;  // as the dialog shows it
    const char *suffix;  // the default extension of a Save dialog
};

// The dialogs as the Encode and Decode windows open them.
TEST_F(FileDialogs, EachWindowAsksWithItsOwnTitleFilterAndExtension) {
    const WindowDialogCase cases[] = {
        {Conversion::Encode, "cmdBrowse", nullptr, "Select File to Encode...", "All Files (*.*)",
         nullptr},
        {Conversion::Encode, "cmdEncode", "txtEncFile", "Save Encoded File As...",
         "Base64 Encoded Files (*.b64)", "b64"},
        {Conversion::Decode, "cmdBrowse", nullptr, "Select File to Decode...",
         "Base64 Encoded Files (*.b64)", nullptr},
        {Conversion::Decode, "cmdDecode", "txtDecFile", "Save Decoded File As...",
         "All Files (*.*)", ""},
    };
    QWidget owner;
    for (const WindowDialogCase &c : cases) {
        std::unique_ptr<QWidget> window;
        if (c.window == Conversion::Encode) {
            window = std::make_unique<frmENCODE>(&owner);
        } else {
            window = std::make_unique<frmDECODE>(&owner);
        }
        ASSERT_TRUE(kavrel::test::showActive(window.get()));
        if (c.fileBox != nullptr) {
            control<QLineEdit>(window.get(), c.fileBox)->setText(dir.path("report.pdf"));
        }
        QString title, filter, suffix;
        answerModal<QFileDialog>([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            suffix = dialog->defaultSuffix();
            kavrel::test::cancel(dialog);
        });
        kavrel::test::click(control<XPCmdButton>(window.get(), c.button));
        EXPECT_EQ(title, c.title) << c.button;
        EXPECT_EQ(filter, c.filter) << c.title;
        if (c.suffix != nullptr) {
            EXPECT_EQ(suffix, c.suffix) << c.title;
        }
    }
}

// A window owned by one in the top left corner: Qt itself would centre a dialog on it.
class CentringHook : public ::testing::Test {
protected:
    void SetUp() override {
        owner.setGeometry(0, 0, 200, 100);
        owner.show();
    }
    void TearDown() override { modCMDLG::RemoveDialogHook(); }

    // Where a message box over the owner appears.
    QPoint messageBoxPlace(QSize *size = nullptr) {
        QPoint place;
        answerModal<QMessageBox>([&](QMessageBox *box) {
            place = box->frameGeometry().topLeft();
            if (size != nullptr) {
                *size = box->frameGeometry().size();
            }
            box->accept();
        });
        QMessageBox::information(&owner, "Kavrel", "A message");
        return place;
    }

    static QPoint screenCentreFor(QSize size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return screen.topLeft() + centredOrigin(screen.size(), size);
    }

    QWidget owner;
};

TEST_F(CentringHook, CentresMessageBoxesAndFileDialogsWhileInstalled) {
    modCMDLG::InstallDialogHook();
    modCMDLG::InstallDialogHook();  // one hook all the same
    QSize size;
    const QPoint place = messageBoxPlace(&size);
    EXPECT_EQ(place, screenCentreFor(size));

    QPoint dialogPlace;
    QSize dialogSize;
    answerModal<QFileDialog>([&](QFileDialog *dialog) {
        dialogPlace = dialog->frameGeometry().topLeft();
        dialogSize = dialog->frameGeometry().size();
        kavrel::test::cancel(dialog);
    });
    modCMDLG::ShowOpenDialog("Open", kAllFiles, QString());
    EXPECT_EQ(dialogPlace, screenCentreFor(dialogSize));
}

// A message box given no buttons adds its own while it shows, and grows: it is centred
// for the size it appears with.
TEST_F(CentringHook, CentresADialogForTheSizeItSettlesOnWhileShowing) {
    modCMDLG::InstallDialogHook();
    QMessageBox box(&owner);
    box.setText("A message whose box gets its OK button only when shown");
    QRect shown;
    answerModal<QMessageBox>([&](QMessageBox *b) {
        shown = b->frameGeometry();
        b->accept();
    });
    box.exec();
    EXPECT_EQ(shown.topLeft(), screenCentreFor(shown.size()));
}

TEST_F(CentringHook, LeavesDialogsAloneOnceRemoved) {
    modCMDLG::InstallDialogHook();
    modCMDLG::RemoveDialogHook();
    modCMDLG::RemoveDialogHook();  // harmless
    QSize size;
    const QPoint place = messageBoxPlace(&size);
    EXPECT_NE(place, screenCentreFor(size)) << "placed by Qt, over its owner";
}

TEST_F(CentringHook, LeavesTheProgramsOwnWindowsCentredOnTheirOwner) {
    modCMDLG::InstallDialogHook();
    kavrel::stResult = "text";
    frmVIEW viewer(&owner);
    const QPoint before = viewer.pos();
    viewer.show();
    EXPECT_EQ(viewer.pos(), before);
    EXPECT_NE(viewer.frameGeometry().topLeft(), screenCentreFor(viewer.frameGeometry().size()));
}

}  // namespace
