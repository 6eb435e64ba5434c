/*
 * Exports the help database as a web site. export_html checks the database path, opens the table
 * read-only through OpenHelp and opens a SiteFolder. write_site then writes style.css, one page
 * per topic and index.html, and commit puts them in place. A returned problem or a thrown
 * SystemError ends the export before commit, and the SiteFolder's destructor then takes back what
 * was written. One list of page names, in database order, serves the see-also links, the previous
 * and next links and the index.
 */
#include "web/html_export.h"

#include <cerrno>
#include <cstring>

#include "help_database/see_also.h"
#include "palette/palette.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "web/help_book.h"
#include "web/index_page.h"
#include "web/page_names.h"
#include "web/site_folder.h"
#include "web/style_sheet.h"
#include "web/topic_page.h"

namespace tipsmith::web {
namespace {

// d1 is added only when info does not already contain it, and a sharing conflict is reported in
// preference to the system error text.
std::string error_text(const SystemError& e) {
    std::string text = e.info;
    if (!e.d1.empty() && text.find(e.d1) == std::string::npos) text += ": " + e.d1;
    if (e.neterr)
        text += " (in use by another process)";
    else if (e.os_error != 0)
        text += std::string(" (") + std::strerror(e.os_error) + ")";
    return text;
}

// The characters of a cell string.
std::string characters(std::string_view cells) {
    std::string out;
    out.reserve(cells.size() / 2);
    for (std::size_t i = 0; i < cells.size(); i += 2) out += cells[i];
    return out;
}

// The See-also items of each line that name a topic, as links to its page.
std::vector<std::vector<CellLink>> see_also_links(const std::vector<std::string>& texts,
                                                  const std::vector<std::string>& names,
                                                  const std::vector<std::string>& pages) {
    // There is one list per line, empty lists included, so links[i] stays paired with line i.
    std::vector<std::vector<CellLink>> links(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const SeeAlsoItem& item : see_also_items(texts[i])) {
            // Items whose name matches no topic are left as plain text.
            if (const auto topic = find_topic_named(names, item.name))
                links[i].push_back({item.column, item.length, pages[*topic], ""});
        }
    }
    return links;
}

// The help table open for the length of the export.
class OpenHelp {
  public:
    // The area selected on entry is kept so the destructor can select it again. select_free must
    // select the free area before USE opens the database in it.
    OpenHelp(WorkAreas& areas, const std::string& path) : areas_(areas), entry_(areas.SELECT()) {
        area_ = areas.select_free();
        areas.USE(path, "HELP", OpenMode::ReadOnly);
    }
    // The destructor closes the help area and then returns to the entry area. A close error is
    // swallowed so that the destructor never throws.
    ~OpenHelp() {
        areas_.select(area_);
        try {
            areas_.close();
        } catch (const SystemError&) {
            // Read only: a failed close loses nothing.
        }
        areas_.select(entry_);
    }
    OpenHelp(const OpenHelp&) = delete;
    OpenHelp& operator=(const OpenHelp&) = delete;
    Table& table() { return *areas_.table(area_); }

  private:
    WorkAreas& areas_;
    int entry_;
    int area_ = 0;
};

HtmlOutcome write_site(Table& help, const Runtime& rt, const HtmlOptions& options,
                       SiteFolder& folder) {
    HtmlOutcome out;
    const HelpBook book = read_help_book(help);
    std::vector<std::string> names;
    names.reserve(book.topics.size());
    for (const WebTopic& t : book.topics) names.push_back(t.name);
    const std::vector<std::string> pages = page_names(names);

    // Bytes 0 and 4 of HELP_ATTR give the window colours for every page.
    const WindowColours colours{static_cast<std::uint8_t>(rt.display.HELP_ATTR[0]),
                                static_cast<std::uint8_t>(rt.display.HELP_ATTR[4])};
    IndexPage index(options.title.empty() ? std::string(kDefaultTitle) : options.title);
    // style.css is written first, so a failure here happens before any topic page is written.
    if (std::string problem = folder.write("style.css", style_sheet()); !problem.empty()) {
        out.problem = problem;
        return out;
    }
    // One buffer is reused for every page and cleared before each, so its capacity carries over.
    std::string html;
    for (std::size_t i = 0; i < book.topics.size(); ++i) {
        const WebTopic& topic = book.topics[i];
        const TopicLines lines = read_topic_lines(help, topic, rt.display.HEAD_TAG);
        std::vector<std::string> texts;
        texts.reserve(lines.lines.size());
        for (const std::string& line : lines.lines) texts.push_back(characters(line));

        const std::vector<std::vector<CellLink>> links = see_also_links(texts, names, pages);
        TopicPage page;
        // page holds pointers to this iteration's locals, so it is only valid until
        // append_topic_page returns.
        page.topic = &topic;
        page.lines = &lines;
        page.NO_PAGES = book.NO_PAGES;
        page.colours = colours;
        page.line_links = &links;
        // The first page gets no previous link and the last gets no next link.
        if (i > 0) page.previous = pages[i - 1];
        if (i + 1 < pages.size()) page.next = pages[i + 1];
        html.clear();
        append_topic_page(html, page);
        if (std::string problem = folder.write(pages[i], html); !problem.empty()) {
            out.problem = problem;
            return out;
        }
        index.add(topic.name, texts, pages[i]);
    }
    // The index is written after every topic page. pages and ok are set only once all writes have
    // succeeded.
    if (std::string problem = folder.write("index.html", index.html()); !problem.empty()) {
        out.problem = problem;
        return out;
    }
    out.pages = static_cast<int>(pages.size());
    out.ok = true;
    return out;
}

}  // namespace

HtmlOutcome export_html(Runtime& rt, const HtmlOptions& options) {
    HtmlOutcome out;
    const std::string database = resolve_path(rt.settings.HPATH + "help.dat");
    out.folder = options.output.empty() ? resolve_path(rt.settings.HPATH + "html") : options.output;
    // A folder named help.dat is checked for before FILE, so it gets its own message.
    if (is_directory(database)) {
        out.problem = database + " is a folder, not a help database";
        return out;
    }
    if (!FILE(database)) {
        out.problem = "File HELP.DAT not found: " + database + " (compile it first)";
        return out;
    }
    try {
        // Both objects are scoped inside the try. On any return or throw before commit, the folder
        // is destroyed first, undoing its writes, and then the help table is closed.
        read_display_state(rt);
        OpenHelp help(rt.areas, database);
        SiteFolder folder;
        if (std::string problem = folder.open(out.folder, options.force); !problem.empty()) {
            out.problem = problem;
            return out;
        }
        HtmlOutcome written = write_site(help.table(), rt, options, folder);
        written.folder = out.folder;
        // The outcome keeps the folder path even on failure.
        if (!written.ok) return written;
        if (std::string problem = folder.commit(); !problem.empty()) {
            written.ok = false;
            written.problem = problem;
            return written;
        }
        // The removed pages are only known once commit has deleted them.
        written.removed = folder.removed();
        return written;
    } catch (const SystemError& e) {
        out.problem = error_text(e);
        return out;
    }
}

}  // namespace tipsmith::web
