/*
 * Supplies the HELP.DAT field list and sets its guard byte: the header length is read through the
 * table layer, then the one byte is written through a raw shared read-write handle at header
 * length - 2.
 */
#include "help_database/help_dat.h"

#include "help_database/help_record.h"
#include "platform/system_error.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/file_handles.h"
#include "platform/tables/file_names.h"

namespace tipsmith {

const std::vector<FieldDef>& help_dat_fields() {
    static const std::vector<FieldDef> fields{
        {std::string(HelpFields::kText), 'C', kHelpTextField, 0},
        {std::string(HelpFields::kPrintcodes), 'C', kPrintcodesWidth, 0}};
    return fields;
}

bool MIXHEAD(const Runtime& rt, std::string_view file_name, bool guard) {
    const std::string path = resolve_path(rt.settings.HPATH + std::string(file_name));
    int header_length = 0;
    try {
        DbfFile table = DbfFile::open(path, OpenMode::ReadOnly);
        header_length = table.header_length();
        table.close();
    } catch (const SystemError&) {
        return false;
    }
    // A header shorter than two bytes has no position header_length - 2 to write.
    if (header_length < 2) return false;
    int handle = FOPEN(path, kFoReadWriteShared);
    if (handle < 0) return false;
    long written = 0;
    // The byte is written only when the seek lands exactly there; otherwise written stays 0 and
    // the result is false.
    if (FSEEK(handle, header_length - 2, 0) == header_length - 2)
        written = FWRITE(handle, std::string(1, guard ? '\0' : '\r'), 1);
    FCLOSE(handle);
    return written == 1;
}

}  // namespace tipsmith
