#pragma once
// One open dBASE III table file: the header and field descriptors decoded
// once at open, records read and written through a block cache, the record
// count and last-update date written back on flush. Exclusive use is an
// exclusive flock held as long as the file is open.
//
// Layout: a 32-byte header (version 3, date YY MM DD, record count, header
// length, record length), 32-byte field descriptors up to a byte 13, the
// records, then byte 26. Descriptors are read within the header length and
// stop at a byte 13 or when fewer than 32 bytes remain, so a header whose
// terminator was overwritten reads like an intact one; updates rewrite only
// the first 32 header bytes, so such a mark survives editing. Character
// fields longer than 255 keep the length in the length byte plus 256 times
// the decimal byte.
//
// Failures throw SystemError: ErrorClass::Open for a file that cannot be
// opened (neterr when another process holds it or it is read-only),
// ErrorClass::Db for a damaged file or a failed write, naming the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/field_def.h"
#include "platform/tables/file_names.h"

namespace tipsmith {

enum class OpenMode {
    Exclusive,  // read and write, exclusive lock
    ReadOnly,   // read only, shared lock (for a database the program never writes)
};

class DbfFile {
  public:
    DbfFile() = default;
    DbfFile(DbfFile&& other) noexcept;
    DbfFile& operator=(DbfFile&& other) noexcept;
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;
    // Flushes and closes; a failure here is swallowed, so callers that must
    // know close() explicitly.
    ~DbfFile();

    // Opens an existing table at `path` (already resolved).
    static DbfFile open(const std::string& path, OpenMode mode = OpenMode::Exclusive);
    // Creates an empty table with these fields, replacing any file of that
    // name only once the new one is complete. Returns it open, exclusive.
    static DbfFile create(const std::string& path, const std::vector<FieldDef>& fields);
    // A new table built under a temporary name beside `target`, with no
    // records. commit() puts it in place of `target`; dropped without commit,
    // the temporary file is removed. With `fields` it is a new table, refused
    // (an open error) while another holder has `target` open; with `model` it
    // rebuilds that open table and takes its complete header, so marks in the
    // header survive.
    static DbfFile build_beside(const std::string& target, const DbfFile& model);
    static DbfFile build_beside(const std::string& target, const std::vector<FieldDef>& fields);
    // The same for a caller that holds `target` itself (tables::HeldFile),
    // so that nobody can take it meanwhile.
    static DbfFile build_beside_held(const std::string& target,
                                     const std::vector<FieldDef>& fields);
    // A table built beside is held (exclusive) from its creation on, and
    // stays held after commit() until it is closed.
    void commit();
    // Sets one header byte past the first 32 (a mark such as a guard byte)
    // and writes it at once.
    void put_header_byte(int offset, char value);

    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    bool read_only() const { return read_only_; }
    // The file as it is now (device, inode, size, modification time).
    FileIdentity identity() const;

    const std::vector<RecordField>& fields() const { return fields_; }
    // Index of the field named `name` (any case), or -1.
    int field_index(std::string_view name) const;
    std::uint32_t record_count() const { return count_; }
    int header_length() const { return header_len_; }
    int record_length() const { return record_len_; }
    // The header bytes as read or written (all of them, not only 32).
    const std::string& header_bytes() const { return header_; }

    // A record of blanks with the deletion flag clear.
    std::string blank_record() const;
    // Record `recno` (1 to record_count()); the view stays valid until the
    // next call on this file.
    std::string_view read(std::uint32_t recno);
    // Overwrites record `recno`; `bytes` is a whole record.
    void write(std::uint32_t recno, std::string_view bytes);
    // Adds a record at the end; returns its number.
    std::uint32_t append(std::string_view bytes);

    // Writes cached records, the end-of-file byte and the first 32 header
    // bytes (count and date) when anything changed.
    void flush();
    // Flushes, then has the system put the file on the disk, so a change
    // survives a crash of the program or the machine from here on.
    void sync();
    // Flushes and closes; throws on a failed write.
    void close();
    // Closes without writing anything pending (after the file was replaced).
    void abandon();

  private:
    void decode_header(std::int64_t file_size);
    void load_block(std::uint32_t recno);
    void flush_block();
    void write_at(std::int64_t offset, const char* data, std::size_t size);
    [[noreturn]] void fail_write(int err) const;
    void release();

    int fd_ = -1;
    std::string path_;
    std::string temp_path_;  // set while built beside its target
    bool read_only_ = false;
    std::string header_;
    std::vector<RecordField> fields_;
    std::uint32_t count_ = 0;
    int header_len_ = 0;
    int record_len_ = 0;
    bool header_dirty_ = false;

    std::string block_;  // records block_first_ .. block_first_ + block_n_ - 1
    std::uint32_t block_first_ = 1;
    std::uint32_t block_n_ = 0;
    std::uint32_t block_cap_ = 1;
    bool block_dirty_ = false;
};

// The header bytes of a new table with these fields: header length
// 32 + 32 * fields + 2 (terminator 13, then a zero byte). Throws SystemError
// (Db) naming `path` for a field that cannot be stored.
std::string make_header(const std::vector<FieldDef>& fields, std::string_view path = "new table");

}  // namespace tipsmith
