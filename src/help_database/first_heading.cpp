/*
 * Finds the number of the first record, counting from 1, whose text is a heading, either under a
 * given tag or by shape alone; 0 means none was found.
 */
#include "help_database/first_heading.h"

#include "help_database/heading_rule.h"
#include "help_database/help_record.h"
#include "platform/tables/dbf_file.h"

namespace tipsmith {

namespace {

template <class Heading>
std::uint32_t first_of(DbfFile& db, const HelpFields& fields, bool skip_deleted, Heading heading) {
    // Without a TEXT field no record can be a heading, so the answer is 0.
    if (!fields.has_text()) return 0;
    for (std::uint32_t r = 1; r <= db.record_count(); ++r) {
        const HelpRecord rec = fields.read(db.read(r));
        // Deleted records are passed over only when skip_deleted is set.
        if (!(skip_deleted && rec.deleted) && heading(rec.text)) return r;
    }
    return 0;
}

}  // namespace

std::uint32_t first_heading(DbfFile& db, const HelpFields& fields, bool skip_deleted,
                            std::string_view HEAD_TAG) {
    return first_of(db, fields, skip_deleted,
                    [&](std::string_view text) { return is_heading(text, HEAD_TAG); });
}

std::uint32_t first_heading_shape(DbfFile& db, const HelpFields& fields, bool skip_deleted) {
    return first_of(db, fields, skip_deleted, has_heading_shape);
}

}  // namespace tipsmith
