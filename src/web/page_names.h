#pragma once
// The file names of the topic pages: stable across exports (made from the
// topic's name alone, so a link or bookmark to a page keeps working when
// other topics come and go) and safe on every file system (lower-case
// ASCII letters, digits and "-", then ".html").
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith::web {

// The page names of topics named `names` (code page 437, in database
// order): a slug of the name (letters and digits kept in lower case, every
// other run of characters one "-", at most 40 characters, "topic" when
// nothing is left), "-", eight hexadecimal digits of a hash of the exact
// name, so names differing in case or in characters the slug drops get
// different pages, and for the second and later topics of one name "-2",
// "-3" ... in database order.
std::vector<std::string> page_names(const std::vector<std::string>& names);

// Whether `name` is one that page_names gives (or one of the export's own
// files): the only names the export ever removes from a folder.
bool is_page_name(std::string_view name);

}  // namespace tipsmith::web
