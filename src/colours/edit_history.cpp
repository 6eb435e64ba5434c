/*
 * Keeps the colour editor's undo and redo stacks and replays their steps on HELP.DAT. record
 * pushes a change onto undo_ and empties redo_. undo and redo take the top step and check, through
 * file_moved, that the disk file is the one the editor last wrote and has the expected record
 * count. apply then writes the target content and stores the file's new identity in written_,
 * which the next step expects. A refused step stays on its stack, and a done one moves to the
 * other stack; the two what helpers build the message texts.
 */
#include "colours/edit_history.h"

#include <utility>

namespace tipsmith {
namespace {

std::string what(const LineChange& c) {
    const std::string n = std::to_string(c.line);
    switch (c.kind) {
        case ChangeKind::kColours:
            return "colours of line " + n;
        case ChangeKind::kRepeat:
            return "colours repeated on line " + n;
        case ChangeKind::kRemoval:
            return "colours removed from line " + n;
        case ChangeKind::kEdit:
            return "edit of line " + n;
    }
    return "line " + n;
}

std::string what(const TableChange& c) {
    return "import of " + std::to_string(c.added) + (c.added == 1 ? " line" : " lines") +
           " at line " + std::to_string(c.line);
}

}  // namespace

// Why HELP.DAT cannot take the step back or forward: "" when it can.
std::string EditHistory::file_moved(HelpLines& lines, const std::vector<std::string>& now_records,
                                    long records) const {
    if (!lines.open()) return "HELP.DAT is not open";
    const FileIdentity now = lines.disk_identity();
    // A different device or inode, seen either against written_ or against the open table, means
    // the file was replaced. Any other difference in the identity, caught next, means it was
    // written in place.
    if (lines.replaced_on_disk() || now.device != written_.device || now.inode != written_.inode)
        return "HELP.DAT was replaced since (compiled again?)";
    if (now != written_) return "HELP.DAT was written by another program since";
    const auto count = static_cast<long>(now_records.size());
    // The disk copy and the table must both have the record count that the step left.
    if (count != records || lines.last() != records)
        return "HELP.DAT has " + std::to_string(count) + " records, not " + std::to_string(records);
    return "";
}

// Writes `from` -> `to` on the change's record when it holds `from`.
std::string EditHistory::apply(HelpLines& lines, const LineChange& c, const std::string& from,
                               const std::string& to) {
    // One snapshot of the disk serves both the count check and the comparison of the record's
    // text.
    const std::vector<std::string> now = lines.disk_records();
    if (std::string why = file_moved(lines, now, c.records); !why.empty()) return why;
    lines.go(c.record);
    // The test c.record < 1 comes first, so a record 0 never indexes now. Both the disk copy and
    // the table's copy must still hold `from`.
    if (c.record < 1 || lines.text_in(now[static_cast<std::size_t>(c.record - 1)]) != from ||
        lines.stored_text() != from)
        return "line " + std::to_string(c.line) + " was changed since";
    lines.write_cells(to);
    written_ = lines.disk_identity();
    return "";
}

std::string EditHistory::apply(HelpLines& lines, const std::vector<std::string>& from,
                               const std::vector<std::string>& to) {
    const std::vector<std::string> now = lines.disk_records();
    if (std::string why = file_moved(lines, now, static_cast<long>(from.size())); !why.empty())
        return why;
    // The whole table, deletion flags included, must match both on disk and through the table.
    if (now != from || lines.records() != from) return "HELP.DAT was changed since the import";
    lines.put_records(to);
    written_ = lines.disk_identity();
    return "";
}

void EditHistory::record(LineChange change) {
    // A change that alters nothing is dropped and leaves redo_ as it was.
    if (change.before == change.after) return;
    undo_.emplace_back(std::move(change));
    redo_.clear();
}

void EditHistory::record(TableChange change) {
    if (change.before == change.after) return;
    undo_.emplace_back(std::move(change));
    redo_.clear();
}

HistoryOutcome EditHistory::undo(HelpLines& lines) {
    // Nothing is written when the stack is empty.
    if (undo_.empty()) return {false, "Nothing to undo"};
    HistoryOutcome out;
    std::string why;
    if (const auto* c = std::get_if<LineChange>(&undo_.back())) {
        // The records an undone change left are what it found: a line
        // change never adds any.
        why = apply(lines, *c, c->after, c->before);
        out = {why.empty(), "Undone: " + what(*c), c->record, 0};
    } else {
        const auto& t = std::get<TableChange>(undo_.back());
        why = apply(lines, t.after, t.before);
        // A table step also restores the first help line, while a line step reports FIRST_REC 0.
        out = {why.empty(), "Undone: " + what(t), t.shown_before, t.FIRST_REC_before};
    }
    // The refused step stays on undo_, so the next undo tries it again.
    if (!why.empty()) return {false, "Not undone: " + why};
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return out;
}

HistoryOutcome EditHistory::redo(HelpLines& lines) {
    if (redo_.empty()) return {false, "Nothing to redo"};
    HistoryOutcome out;
    std::string why;
    if (const auto* c = std::get_if<LineChange>(&redo_.back())) {
        why = apply(lines, *c, c->before, c->after);
        out = {why.empty(), "Redone: " + what(*c), c->record, 0};
    } else {
        const auto& t = std::get<TableChange>(redo_.back());
        why = apply(lines, t.before, t.after);
        out = {why.empty(), "Redone: " + what(t), t.shown_after, t.FIRST_REC_after};
    }
    if (!why.empty()) return {false, "Not redone: " + why};
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return out;
}

}  // namespace tipsmith
