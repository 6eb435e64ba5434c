#include "viewer/own_help.h"

#include <utility>

#include "platform/console/keys.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table.h"
#include "platform/tables/work_areas.h"
#include "viewer/help_entry.h"
#include "viewer/host.h"
#include "viewer/topic_index.h"

namespace tipsmith {

namespace {

// What the caller had that the own help's loading replaces.
class CallerHelp {
  public:
    explicit CallerHelp(Runtime& rt)
        : rt_(rt),
          index_(rt.index),
          display_(rt.display),
          HLP_VAR_(rt.HLP_VAR),
          HPATH_(rt.settings.HPATH),
          area_(rt.areas.SELECT()) {
        // Loading the own index closes any table under the alias HELP: the
        // caller's (the colour editor's, under the capture import) is closed
        // here and opened again afterwards, as help's preview does.
        WorkAreas& areas = rt.areas;
        help_area_ = areas.SELECT("HELP");
        if (help_area_ == 0) return;
        areas.select(help_area_);
        Table& help = areas.current();
        help_path_ = help.path();
        help_rec_ = help.RECNO();
        help_mode_ = help.read_only() ? OpenMode::ReadOnly : OpenMode::Exclusive;
        areas.close();
        areas.select(area_);
    }

    // Puts everything back; a HELP table that cannot be opened again throws
    // SystemError for the handlers.
    void give_back() {
        rt_.index = std::move(index_);
        rt_.display = display_;
        rt_.HLP_VAR = HLP_VAR_;
        rt_.settings.HPATH = HPATH_;
        WorkAreas& areas = rt_.areas;
        if (help_area_ > 0) {
            if (const int own = areas.SELECT("HELP")) {
                areas.select(own);
                areas.close();
            }
            areas.select(help_area_);
            areas.USE(help_path_, "HELP", help_mode_);
            areas.current().GOTO(help_rec_);
        }
        areas.select(area_);
    }

  private:
    Runtime& rt_;
    TopicIndex index_;
    DisplayState display_;
    std::string HLP_VAR_;
    std::string HPATH_;
    int area_;
    int help_area_ = 0;
    std::string help_path_;
    long help_rec_ = 0;
    OpenMode help_mode_ = OpenMode::ReadOnly;
};

}  // namespace

void show_own_help(Runtime& rt, const std::string& context) {
    if (!FILE(help_database(rt, true))) return;
    CallerHelp caller(rt);
    try {
        rt.settings.HPATH.clear();
        LDHELPMU(rt, true);
        rt.HLP_VAR = context;
        HELP(rt, "DEMO", 0, "");
    } catch (...) {
        caller.give_back();
        throw;
    }
    caller.give_back();
}

OwnHelpKey::OwnHelpKey(Runtime& rt, std::string context) : rt_(rt), kept_(rt.con.bound(key::kF1)) {
    rt.con.SET_KEY(
        key::kF1, [&rt, context = std::move(context)](const std::string&, int, const std::string&) {
            show_own_help(rt, context);
        });
}

OwnHelpKey::~OwnHelpKey() {
    rt_.con.SET_KEY(key::kF1, kept_);
}

}  // namespace tipsmith
