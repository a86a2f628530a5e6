// The undo history of a source box's text: every change to the text, whatever made it
// (typing, a paste, a drop, a middle-click, a whole replacement), is one step here and
// nowhere else. A step keeps what it removed and what it added, so that undo and redo
// give back the text exactly, line breaks and all.
//
// The history is bounded by its number of steps and by the characters its steps keep: a
// long text replaced by another long one must not keep both for ever. The newest step is
// always kept, so the last change can be taken back whatever its size.
#pragma once

#include <QString>
#include <cstddef>
#include <deque>
#include <optional>

namespace kavrel {

// One change to a text: `removed` stood at `offset`, `added` stands there now.
struct TextEdit {
    qsizetype offset = 0;
    QString removed;
    QString added;
};

// How a change was made. Characters typed one after another make one step, as do
// characters erased one after another; everything else is a step of its own.
enum class EditKind { Typing, Erasing, Other };

class EditHistory {
public:
    static constexpr std::size_t kDefaultSteps = 1000;
    // About 64 MB of text, beyond the newest step.
    static constexpr qsizetype kDefaultChars = 32 * 1024 * 1024;

    explicit EditHistory(std::size_t maxSteps = kDefaultSteps, qsizetype maxChars = kDefaultChars);

    // Records a change just made to the text; what could be redone is gone.
    void record(TextEdit edit, EditKind kind);

    // The change that takes back the last step (or makes the next one again), to be
    // applied to the text exactly as it is; nothing when there is none.
    std::optional<TextEdit> undo();
    std::optional<TextEdit> redo();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void clear();

    // The characters the steps keep, for undo and redo together.
    qsizetype keptChars() const { return m_kept; }

private:
    struct Step {
        TextEdit edit;
        EditKind kind;
    };
    bool merge(const TextEdit &edit, EditKind kind);
    void trim();
    static qsizetype charsOf(const Step &step);

    std::size_t m_maxSteps;
    qsizetype m_maxChars;
    std::deque<Step> m_undo;  // oldest first
    std::deque<Step> m_redo;  // the next to redo last
    qsizetype m_kept = 0;
};

}  // namespace kavrel
