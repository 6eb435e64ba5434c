#pragma once
// Where the help lines of a help database begin: its first visible topic
// heading, found by the heading rule or by the shape any palette's tag has.
#include <cstdint>
#include <string_view>

namespace tipsmith {

class DbfFile;
class HelpFields;

// The record number of the first record of `db` whose TEXT is a heading by
// HEAD_TAG (is_heading); 0 for none. With `skip_deleted`, records marked
// deleted are passed over.
std::uint32_t first_heading(DbfFile& db, const HelpFields& fields, bool skip_deleted,
                            std::string_view HEAD_TAG);

// The same for the first heading under the tag of any palette (has_heading_shape).
std::uint32_t first_heading_shape(DbfFile& db, const HelpFields& fields, bool skip_deleted);

}  // namespace tipsmith
