#include "help_database/retagged_headings.h"

#include "help_database/cell_ops.h"
#include "help_database/heading_rule.h"

namespace tipsmith {

RetaggedHeadings::RetaggedHeadings(Table& help, const HelpFields& fields, std::string_view HEAD_TAG)
    : tag_(HEAD_TAG) {
    // The re-tagging pass judges the first visible heading-shaped record.
    help.GO_TOP();
    for (; !help.eof(); help.SKIP()) {
        std::string_view text = fields.current(help).text;
        if (!has_heading_shape(text)) continue;
        if (!is_heading(text, tag_) && tag_.size() == kHeadTagLength) {
            retag_from_ = help.RECNO();
            old_attr_ = tagged_attribute(text);
        }
        break;
    }
    help.GO_TOP();
}

bool RetaggedHeadings::operator()(long recno, std::string_view text) const {
    if (retag_from_ == 0 || recno < retag_from_) return is_heading(text, tag_);
    // The tag's cells as the pass would leave them.
    std::string retagged(text.substr(0, kHeadTagLength));
    recolour(retagged, old_attr_, static_cast<char>(tagged_attribute(tag_)));
    return is_heading(retagged, tag_);
}

}  // namespace tipsmith
