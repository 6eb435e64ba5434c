#pragma once
// `tipsmith html`: the help database HPATH + "help.dat" as a folder of web
// pages: index.html (the topic list with its search), style.css, and one
// page per topic (web/page_names.h), drawn as the viewer draws the topic in
// the palette's colours (palette.hlp, read only). A failure leaves the
// folder as it was.
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith::web {

struct HtmlOptions {
    std::string output;  // the folder; empty for HPATH + "html"
    std::string title;   // UTF-8; empty for kDefaultTitle
    bool force = false;  // write into a non-empty folder the export did not make
};

struct HtmlOutcome {
    bool ok = false;
    std::string problem;  // why not, in words, when not ok
    std::string folder;
    int pages = 0;                     // topic pages written
    std::vector<std::string> removed;  // pages of topics gone since the last export
};

// The index page's title when none is given.
inline constexpr const char* kDefaultTitle = "Help";

// Writes the whole export or nothing. Reads the settings' HPATH; opens the
// help database for reading only (shared), in a free work area, and closes
// it again.
HtmlOutcome export_html(Runtime& rt, const HtmlOptions& options);

}  // namespace tipsmith::web
