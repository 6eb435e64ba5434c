#pragma once
// Which records of HELP.DAT are topic headings, for a reader that walks the
// table as it stands (the manual printer): those whose text begins with
// HEAD_TAG. A database whose first heading still carries the tag of an
// earlier palette is read as the palette's re-tagging pass would leave it
// (that heading's attribute taken as the tag's from there on), without
// writing it.
#include <string>
#include <string_view>

#include "help_database/help_record.h"
#include "platform/tables/table.h"

namespace tipsmith {

class RetaggedHeadings {
  public:
    // Leaves `help` at its top.
    RetaggedHeadings(Table& help, const HelpFields& fields, std::string_view HEAD_TAG);
    bool operator()(long recno, std::string_view text) const;

  private:
    std::string tag_;
    long retag_from_ = 0;  // 0: the tags are as they stand
    char old_attr_ = 0;
};

}  // namespace tipsmith
