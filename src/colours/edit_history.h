#pragma once
// The colour editor's undo and redo: every change it writes to HELP.DAT
// (a line's colours saved with F2, F8's copy, F9's removal, F10's edit, an
// import's inserted lines) is kept with what the change found and what it
// left, since the editor was entered. Undo writes back what the change
// found, redo what it left, through the same write path as the change and
// synced as it was. Either is refused, writing nothing, unless HELP.DAT is
// still exactly as the step expects it: the same file as the editor last
// wrote (not replaced, as a compile does, nor written by another program
// since), the same number of records, and the record or records the change
// wrote holding what it wrote (or found, for redo).
#include <string>
#include <variant>
#include <vector>

#include "colours/help_lines.h"

namespace tipsmith {

enum class ChangeKind { kColours, kRepeat, kRemoval, kEdit };

// One record's TEXT changed in place.
struct LineChange {
    ChangeKind kind = ChangeKind::kColours;
    long record = 0;            // the record changed
    long line = 0;              // its help line number (from 1), for the messages
    long records = 0;           // LASTREC as the change left it
    std::string before, after;  // the whole TEXT field
};

// Records inserted and the index renumbered: the whole table, before and
// after, deletion flags first.
struct TableChange {
    long line = 0;   // the help line the lines went in at, for the messages
    long added = 0;  // records inserted
    long FIRST_REC_before = 0, FIRST_REC_after = 0;
    long shown_before = 0, shown_after = 0;  // the working line to show again
    std::vector<std::string> before, after;
};

// What an undo or a redo did, for the editor to show.
struct HistoryOutcome {
    bool done = false;
    // "Undone: colours of line 214", "Nothing to undo", or why it was refused.
    std::string message;
    long record = 0;     // done: the record to show as the working line
    long FIRST_REC = 0;  // done: the first help line now
};

class EditHistory {
  public:
    // A new change: it becomes the step to undo, and what was undone before
    // can no longer be redone. A change that wrote what was there already
    // is not kept.
    void record(LineChange change);
    void record(TableChange change);
    // The editor wrote HELP.DAT (kept or not as a step): `now` is the file's
    // identity after the write, which an undo or a redo expects to find.
    void wrote(const FileIdentity& now) { written_ = now; }

    HistoryOutcome undo(HelpLines& lines);
    HistoryOutcome redo(HelpLines& lines);

    std::size_t undo_steps() const { return undo_.size(); }
    std::size_t redo_steps() const { return redo_.size(); }

  private:
    using Step = std::variant<LineChange, TableChange>;
    std::string file_moved(HelpLines& lines, const std::vector<std::string>& now,
                           long records) const;
    std::string apply(HelpLines& lines, const LineChange& c, const std::string& from,
                      const std::string& to);
    std::string apply(HelpLines& lines, const std::vector<std::string>& from,
                      const std::vector<std::string>& to);

    std::vector<Step> undo_, redo_;
    FileIdentity written_;
};

}  // namespace tipsmith
