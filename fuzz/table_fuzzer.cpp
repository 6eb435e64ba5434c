// A dBASE III table of any content: opening it either reports the damage or
// gives a table whose every record and field can be walked forwards and
// backwards, with deleted records shown and hidden, counted, copied out as
// a table and as text, and packed, without reading outside the file.
#include <cstdlib>

#include "fuzz_scratch.h"
#include "platform/system_error.h"
#include "platform/tables/work_areas.h"

namespace {

using namespace tipsmith;

void read_fields(const Table& t) {
    for (const RecordField& f : t.fields()) {
        (void)t.field(f.name);
        if (f.type == 'N') (void)t.number(f.name);
        if (f.type == 'L') (void)t.logical(f.name);
    }
}

void walk(Table& t) {
    for (t.GO_TOP(); !t.eof(); t.SKIP()) read_fields(t);
    t.GO_BOTTOM();
    for (int i = 0; i < 3 && !t.BOF(); ++i) {
        read_fields(t);
        t.SKIP(-1);
    }
    t.GOTO(t.LASTREC() / 2 + 1);
    read_fields(t);
    t.LOCATE([](const Table& r) { return r.DELETED(); });
    if (t.FOUND()) t.CONTINUE();
    (void)t.COUNT();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzz::fresh_scratch();
    fuzz::write_file(dir + "INPUT.DBF", fuzz::bytes_of(data, size));
    WorkAreas areas;
    try {
        areas.USE(dir + "INPUT.DBF");
        Table& t = areas.current();
        walk(t);
        areas.set_deleted_hidden(true);
        walk(t);
        t.copy_to(dir + "COPY.DBF");
        t.copy_to_text(dir + "COPY.TXT");
        t.PACK();
        walk(t);
        areas.close_all();
    } catch (const SystemError&) {
        // A damaged table is reported.
        return 0;
    }
    // What the table layer wrote, it reads back.
    try {
        areas.USE(dir + "COPY.DBF");
        walk(areas.current());
        areas.close_all();
    } catch (const SystemError&) {
        std::abort();
    }
    return 0;
}
