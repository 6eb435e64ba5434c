#pragma once
// The mistakes in HELP.TXT that compile but do not do what the author meant:
// headings that no host can open or that read differently than they look,
// context keys that open another topic than theirs, and See-also items that
// name no topic. Each is a ReadNotice with the line and what is wrong.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "helpdb/help_text_reader.h"

namespace tipsmith {

class HelpTextChecks {
  public:
    // One line of the text, in order: `text` is its first 72 columns (the
    // help line), `number` its line in HELP.TXT from 1.
    void line(long number, std::string_view text);
    // What the lines given so far hold, in no particular order.
    std::vector<ReadNotice> notices() const;

  private:
    struct Key {
        std::string key;
        long line;  // of its heading
    };
    struct SeeAlso {
        std::string name;
        long line;
    };
    void heading(long number, std::string_view text);

    bool in_topic_ = false;
    std::vector<ReadNotice> found_;
    std::vector<std::string> topic_names_;
    std::vector<Key> keys_;  // every key of every heading, in order
    std::vector<SeeAlso> see_also_;
};

}  // namespace tipsmith
