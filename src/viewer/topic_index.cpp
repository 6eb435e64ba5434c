#include "viewer/topic_index.h"

#include <algorithm>
#include <utility>

#include "help_database/help_record.h"
#include "help_database/index_record.h"
#include "palette/palette.h"
#include "platform/tables/file_names.h"
#include "platform/tables/own_files.h"
#include "platform/tables/work_areas.h"

namespace tipsmith {
namespace {

constexpr char kOwnHelp[] = "TIPSMITH.DAT";

// Closes the help database when it was opened and selects the work area
// entered with, however the load ends.
struct CloseAndReselect {
    WorkAreas& areas;
    int KP_SELECT;
    bool opened = false;
    ~CloseAndReselect() {
        if (opened) {
            try {
                areas.close();
            } catch (const SystemError&) {
                // Nothing was written to the help database; a failed close loses nothing.
            }
        }
        if (KP_SELECT > 0) areas.select(KP_SELECT);
    }
};

}  // namespace

std::string help_database(const Runtime& rt, bool own) {
    return own ? own_file(kOwnHelp) : rt.settings.HPATH + "help.dat";
}

bool USEHELP(Runtime& rt, bool own, OpenMode mode) {
    ProcScope proc(rt, "USEHELP");
    const std::string name = help_database(rt, own);
    return with_help_file(rt, [&] { rt.areas.USE(name, "HELP", mode); });
}

namespace {

// The topic index of the database; false when the user gave up waiting for
// it. `palette` loads the palette first (DISKATTRIB).
bool load_index(Runtime& rt, bool own, bool palette = true) {
    WorkAreas& areas = rt.areas;
    CloseAndReselect restore{areas, areas.SELECT()};
    // A help database open in a work area is closed before the palette is
    // loaded, whose re-tagging pass opens the same file.
    const int help_area = areas.SELECT("HELP");
    if (help_area > 0) {
        areas.select(help_area);
        areas.close();
    }
    if (palette) DISKATTRIB(rt, RW::kRead, own);
    if (help_area > 0)
        areas.select(help_area);
    else
        areas.select_free();
    restore.opened = USEHELP(rt, own);
    if (!restore.opened) return false;

    Table& help = areas.current();
    TopicIndex& ix = rt.index;
    ix.source = help.identity();
    const HelpFields fields(help);
    fields.require_text(help);
    help.GOTO(1);
    const IndexCounts counts = read_index_counts(fields.current(help).text);
    ix.NO_PAGES = counts.NO_PAGES;
    ix.NO_TOPICS = counts.NO_TOPICS;
    ix.ST_REC = static_cast<int>(page_list_length(ix.NO_PAGES));
    ix.TOPIC.assign(std::max(ix.NO_TOPICS, 0), std::string());
    // Entries past the end of the file have no name; they are not read.
    const long last =
        std::min<long>(ix.ST_REC + static_cast<long>(ix.TOPIC.size()), help.LASTREC());
    for (long rec = ix.ST_REC + 1; rec <= last; ++rec) {
        help.GOTO(rec);
        ix.TOPIC[rec - ix.ST_REC - 1] = topic_name(fields.current(help).text);
    }
    return true;
}

}  // namespace

bool index_is_stale(const Runtime& rt, bool own) {
    return file_identity(help_database(rt, own)) != rt.index.source;
}

bool reload_stale_index(Runtime& rt, bool own) {
    if (!index_is_stale(rt, own)) return true;
    // A database that cannot be read is reported once, by the help that
    // follows; here it only keeps the old index.
    ErrorRouter* const errors = std::exchange(rt.errors, nullptr);
    struct GiveBack {
        Runtime& rt;
        ErrorRouter* errors;
        ~GiveBack() { rt.errors = errors; }
    } give_back{rt, errors};
    try {
        return load_index(rt, own);
    } catch (const SystemError&) {
        return true;
    }
}

bool read_topic_index(Runtime& rt) {
    return load_index(rt, false, false);
}

void LDHELPMU(Runtime& rt, bool own) {
    ProcScope proc(rt, "LDHELPMU");
    Cp437TextScope own_text(rt.con);
    if (rt.errors) {
        rt.guarded([&] { load_index(rt, own); });
    } else {
        // A host without error handlers keeps running; a database that
        // cannot be read is reported when help is asked for.
        try {
            load_index(rt, own);
        } catch (const SystemError&) {
        }
    }
}

}  // namespace tipsmith
