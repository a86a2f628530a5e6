// The one undo history of a source box's text: steps, runs of typing, and its bounds.
#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "boxes/EditHistory.h"

namespace {

using kavrel::EditHistory;
using kavrel::EditKind;
using kavrel::TextEdit;

// A text and its history, edited as the box edits it.
struct Edited {
    QString text;
    EditHistory history;

    explicit Edited(EditHistory h = EditHistory()) : history(std::move(h)) {}

    void edit(qsizetype offset, qsizetype length, const QString &added, EditKind kind) {
        history.record({offset, text.mid(offset, length), added}, kind);
        text.replace(offset, length, added);
    }
    bool apply(const std::optional<TextEdit> &e) {
        if (!e) {
            return false;
        }
        EXPECT_EQ(text.mid(e->offset, e->removed.size()), e->removed);
        text.replace(e->offset, e->removed.size(), e->added);
        return true;
    }
    bool undo() { return apply(history.undo()); }
    bool redo() { return apply(history.redo()); }
};

void type(Edited &e, const QString &typed) {
    for (QChar c : typed) {
        e.edit(e.text.size(), 0, QString(c), EditKind::Typing);
    }
}

// Typing runs are one step each, a line break one of its own; Backspace and Delete runs
// too; redo gives back exactly what undo took.
TEST(EditHistory, UndoTakesBackRunsAndRedoGivesThemBack) {
    Edited e;
    type(e, "abc");
    type(e, "\n");
    type(e, "de");
    e.edit(e.text.size() - 1, 1, QString(), EditKind::Erasing);  // Backspace
    e.edit(e.text.size() - 1, 1, QString(), EditKind::Erasing);  // Backspace
    e.edit(0, 1, QString(), EditKind::Erasing);                  // Delete at the start
    e.edit(0, 1, QString(), EditKind::Erasing);                  // and again
    ASSERT_EQ(e.text, "c\n");

    const QString steps[] = {"abc\n", "abc\nde", "abc\n", "abc", ""};
    for (const QString &expected : steps) {
        ASSERT_TRUE(e.undo());
        EXPECT_EQ(e.text, expected);
    }
    EXPECT_FALSE(e.undo());
    EXPECT_EQ(e.text, "");
    while (e.redo()) {
    }
    EXPECT_EQ(e.text, "c\n");
}

// Erasing that put something in (a lone CR kept apart from an LF) is not joined by the
// erasing after it, which may take away what it put in.
TEST(EditHistory, AnErasingStepThatAddedEndsItsRun) {
    Edited e;
    e.edit(0, 0, "a\r\r\n\n", EditKind::Other);
    e.edit(2, 2, "\r", EditKind::Erasing);  // Backspace over the CR LF, the CR kept apart
    ASSERT_EQ(e.text, "a\r\r\n");
    e.edit(2, 2, QString(), EditKind::Erasing);  // Delete the repaired CR LF
    ASSERT_EQ(e.text, "a\r");
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.text, "a\r\r\n");
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.text, "a\r\r\n\n");
}

TEST(EditHistory, AnEditAfterUndoDropsTheRedoAndStartsItsOwnStep) {
    Edited e;
    type(e, "ab");
    e.edit(2, 0, "PASTED", EditKind::Other);
    ASSERT_TRUE(e.undo());
    type(e, "c");
    EXPECT_FALSE(e.history.canRedo());
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.text, "ab") << "typing after an undo joined the run before it";
}

// A long text replaced by another long one is not kept for ever: the oldest steps go
// once the kept characters pass the bound, the newest always stays.
TEST(EditHistory, IsBoundedByCharactersAndBySteps) {
    Edited byChars(EditHistory(1000, 50));
    byChars.edit(0, 0, QString(80, u'a'), EditKind::Other);
    byChars.edit(0, 80, QString(90, u'b'), EditKind::Other);
    EXPECT_EQ(byChars.history.keptChars(), 80 + 90);
    ASSERT_TRUE(byChars.undo());
    EXPECT_EQ(byChars.text, QString(80, u'a'));
    EXPECT_FALSE(byChars.undo()) << "the step before the bound was kept";

    Edited newestOnly(EditHistory(1000, 10));
    newestOnly.edit(0, 0, QString(500, u'x'), EditKind::Other);
    ASSERT_TRUE(newestOnly.undo()) << "the newest step, larger than the bound, was dropped";
    EXPECT_EQ(newestOnly.text, "");

    Edited bySteps(EditHistory(3, 1000));
    for (const char *word : {"one ", "two ", "three ", "four "}) {
        bySteps.edit(bySteps.text.size(), 0, QString::fromLatin1(word), EditKind::Other);
    }
    int undone = 0;
    while (bySteps.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(bySteps.text, "one ");
}

}  // namespace
