#include "EditHistory.h"

#include <utility>

namespace kavrel {
namespace {

bool isLineBreak(const QString &text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

}  // namespace

EditHistory::EditHistory(std::size_t maxSteps, qsizetype maxChars)
    : m_maxSteps(maxSteps == 0 ? 1 : maxSteps), m_maxChars(maxChars) {}

qsizetype EditHistory::charsOf(const Step &step) {
    return step.edit.removed.size() + step.edit.added.size();
}

void EditHistory::record(TextEdit edit, EditKind kind) {
    for (const Step &step : m_redo) {
        m_kept -= charsOf(step);
    }
    m_redo.clear();
    if (merge(edit, kind)) {
        return;
    }
    m_undo.push_back({std::move(edit), kind});
    m_kept += charsOf(m_undo.back());
    trim();
}

// Typing continues the last step where it goes on at that step's end; erasing where it
// goes on at its start (Backspace) or at the same place (Delete). A line break is a step
// of its own, so that undo takes back a line at a time.
bool EditHistory::merge(const TextEdit &edit, EditKind kind) {
    if (m_undo.empty() || kind == EditKind::Other || m_undo.back().kind != kind) {
        return false;
    }
    TextEdit &last = m_undo.back().edit;
    if (kind == EditKind::Typing) {
        if (!edit.removed.isEmpty() || isLineBreak(last.added) || isLineBreak(edit.added) ||
            edit.offset != last.offset + last.added.size()) {
            return false;
        }
        last.added += edit.added;
        m_kept += edit.added.size();
        return true;
    }
    // An erasing step that added something (a line break kept apart) ends its run: what
    // comes after may erase what it added.
    if (!edit.added.isEmpty() || !last.added.isEmpty()) {
        return false;
    }
    if (edit.offset + edit.removed.size() == last.offset) {
        last.removed.prepend(edit.removed);
        last.offset = edit.offset;
    } else if (edit.offset == last.offset) {
        last.removed += edit.removed;
    } else {
        return false;
    }
    m_kept += edit.removed.size();
    return true;
}

// Drops the oldest steps beyond the bounds, never the newest.
void EditHistory::trim() {
    while (m_undo.size() > 1 &&
           (m_undo.size() > m_maxSteps || m_kept - charsOf(m_undo.back()) > m_maxChars)) {
        m_kept -= charsOf(m_undo.front());
        m_undo.pop_front();
    }
}

std::optional<TextEdit> EditHistory::undo() {
    if (m_undo.empty()) {
        return std::nullopt;
    }
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    TextEdit back{step.edit.offset, step.edit.added, step.edit.removed};
    m_redo.push_back(std::move(step));
    // Typing after an undo starts a step of its own, even where the one before ended.
    if (!m_undo.empty()) {
        m_undo.back().kind = EditKind::Other;
    }
    return back;
}

std::optional<TextEdit> EditHistory::redo() {
    if (m_redo.empty()) {
        return std::nullopt;
    }
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    TextEdit again = step.edit;
    // Redone, it is a step of its own: typing after it does not join it.
    step.kind = EditKind::Other;
    m_undo.push_back(std::move(step));
    return again;
}

void EditHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_kept = 0;
}

}  // namespace kavrel
