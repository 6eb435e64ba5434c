/*
 * Parses the print verb's command line into PrintOptions and builds the cover details from it.
 * read_print_options passes words that are not switches on as the utility's options. It sets the
 * destination, which is standard output unless --output= names a file. Each cover option is
 * converted from UTF-8 to code page 437, trimmed of trailing blanks and checked against its
 * field's width. details() lays the given fields over the remembered ones, or over blank ones with
 * --no-cover-details. details_given() tells whether anything should be remembered.
 */
#include "app/print_options.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/console/cp437.h"

namespace tipsmith {

const char* const kPrintUsage =
    "[PATH=dir/] [--output=FILE] [--force] [--no-cover-details] [--title=T] "
    "[--short-title=T] [--business=T] [--short-business=T] [--address=T] [--phone=T]";

const char* const kPrintOptionsHelp =
    "Options of print (put a value with blanks in quotes; a detail not given is\n"
    "the one the last print remembered in the help directory, else blank; details\n"
    "given are remembered for the next print):\n"
    "  --output=FILE         the print file (- or none: standard output); a link is\n"
    "                        followed, a pipe or device written as it is\n"
    "  --force               replace an existing print file\n"
    "  --no-cover-details    start from blank details, not the remembered ones\n"
    "  --title=T             the title, boxed on the cover (at most 60 characters)\n"
    "  --short-title=T       left in every page footer (20)\n"
    "  --business=T          your business name, on the cover (60)\n"
    "  --short-business=T    centred in every page footer (30)\n"
    "  --address=T           on the cover (60)\n"
    "  --phone=T             telephone, fax and data numbers, on the cover (60)\n";

namespace {

// The option of each cover field, in the order of kCoverFields.
constexpr std::array<std::string_view, 6> kCoverOptions{
    "--title=", "--short-title=", "--business=", "--short-business=", "--address=", "--phone="};

// The code page 437 form of UTF-8 text; nothing when it is not UTF-8.
std::optional<std::string> utf8_to_cp437(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4.
        // A stray continuation byte or 0xF8 and above gives 0, so the text is not UTF-8.
        const int len = (c & 0xE0) == 0xC0   ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        // A sequence cut off by the end of the text also makes the text not UTF-8.
        if (len == 0 || i + len > text.size()) return std::nullopt;
        // 0x7F >> len keeps the lead byte's payload bits, 0x1F for two bytes. For example, C3 A9
        // gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Each code point becomes a single byte, so the width check counts characters, not UTF-8
        // bytes.
        out += static_cast<char>(cp437::from_unicode(cp));
        i += len;
    }
    return out;
}

std::string cover_value(std::string_view given) {
    // Text that is not valid UTF-8 is kept byte for byte, as if it were already code page 437.
    std::string value = utf8_to_cp437(given).value_or(std::string(given));
    // An all-blank value becomes empty, since find_last_not_of gives npos and npos + 1 wraps to 0.
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

}  // namespace

bool PrintOptions::details_given() const {
    for (bool g : given)
        if (g) return true;
    // --no-cover-details alone counts as given, so the blank details it asks for are remembered
    // too.
    return no_cover_details;
}

CoverDetails PrintOptions::details(const std::optional<CoverDetails>& remembered) const {
    CoverDetails out = remembered && !no_cover_details ? *remembered : CoverDetails{};
    for (std::size_t i = 0; i < kCoverFields.size(); ++i)
        if (given[i]) out.*kCoverFields[i].value = cover.*kCoverFields[i].value;
    return out;
}

bool read_print_options(const std::vector<std::string>& args, PrintOptions& out,
                        std::string& problem) {
    // out is reset first, so nothing from an earlier call survives, even when parsing fails.
    out = PrintOptions{};
    out.destination.kind = PrintDestination::Kind::kStdout;
    for (const std::string& word : args) {
        // Words not starting with "--" (PATH= and the like) go on unchecked as the utility's
        // options.
        if (!word.starts_with("--")) {
            out.words.push_back(word);
            continue;
        }
        if (word == "--force") {
            out.force = true;
            continue;
        }
        if (word == "--no-cover-details") {
            out.no_cover_details = true;
            continue;
        }
        if (word.starts_with("--output=")) {
            std::string file = word.substr(9);
            if (file.empty()) {
                problem = "--output= needs a file name (- for standard output)";
                return false;
            }
            // "-" means standard output. A later --output= overrides an earlier one.
            out.destination.kind =
                file == "-" ? PrintDestination::Kind::kStdout : PrintDestination::Kind::kFile;
            out.destination.path = file == "-" ? "" : file;
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < kCoverOptions.size() && !known; ++i) {
            if (!word.starts_with(kCoverOptions[i])) continue;
            known = true;
            const CoverField& field = kCoverFields[i];
            std::string value = cover_value(std::string_view(word).substr(kCoverOptions[i].size()));
            // Counted after conversion and trimming. A 61-character title against width 60 gives
            // "--title is 61 characters long; at most 60 fit", because the substr drops the '='
            // from the option name.
            if (value.size() > static_cast<std::size_t>(field.width)) {
                problem = std::string(kCoverOptions[i].substr(0, kCoverOptions[i].size() - 1)) +
                          " is " + std::to_string(value.size()) + " characters long; at most " +
                          std::to_string(field.width) + " fit";
                return false;
            }
            out.cover.*field.value = value;
            out.given[i] = true;
        }
        // Any other word starting with "--" is a usage error.
        if (!known) {
            problem = "unknown option " + word;
            return false;
        }
    }
    return true;
}

}  // namespace tipsmith
