#pragma once
// The words of `tipsmith print`: the cover details and the destination as
// --options, the utility's own options (PATH= ...) as they are.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "manual/cover_details.h"
#include "manual/print_job.h"

namespace tipsmith {

struct PrintOptions {
    std::vector<std::string> words;  // the utility's options, for read_options
    CoverDetails cover;              // the details given; the others blank
    std::array<bool, 6> given{};     // which details were given, as kCoverFields
    bool no_cover_details = false;   // start from blank details, not the remembered ones
    bool force = false;              // an existing print file may be replaced
    PrintDestination destination;    // standard output unless --output=FILE

    // Whether the details of this print are to be remembered: some were given.
    bool details_given() const;
    // The details to print: the remembered ones (unless --no-cover-details),
    // each given one in place of its remembered value.
    CoverDetails details(const std::optional<CoverDetails>& remembered) const;
};

// The usage line of the verb's options, and what each one does.
extern const char* const kPrintUsage;
extern const char* const kPrintOptionsHelp;

// Reads --output=FILE (- for standard output), --force, --no-cover-details,
// --title=T, --short-title=T, --business=T, --short-business=T, --address=T
// and --phone=T; other words
// are kept for read_options. A value is trimmed of trailing blanks and taken
// from UTF-8 into code page 437 (when it is not valid UTF-8, byte for byte).
// False, with `problem` saying why, for an unknown --option, a value longer
// than its field or an empty file name.
bool read_print_options(const std::vector<std::string>& args, PrintOptions& out,
                        std::string& problem);

}  // namespace tipsmith
