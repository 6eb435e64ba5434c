/*
 * Opens, builds and edits a dBASE III table through one descriptor. open() locks the file without
 * waiting (shared for reading, exclusive otherwise), checks that the name still leads to the
 * locked file, and decode_header() turns the header into fields, record count and lengths. Records
 * pass through one cached block: read() loads a block that grows while access stays sequential,
 * write() overwrites or extends it and marks block and header dirty, and flush() writes the block,
 * then the end-of-file byte, then the count and date. A table built beside its target is written
 * to a locked temporary and replaces the target only at commit(); until then release() deletes the
 * temporary.
 */
#include "platform/tables/dbf_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/tables/beside_file.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

using tables::throw_damaged;

namespace {

// Sizes fixed by the format: the leading header and each field descriptor take 32 bytes.
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// Upper bound of the record cache; block_cap_ is the number of whole records that fit, at least 1,
// e.g. 655 for 100-byte records.
constexpr std::size_t kBlockBytes = 64 * 1024;
// A read that jumps takes a block of this size; reads that go on where the
// last block ended double it, up to kBlockBytes. So a scan reads in large
// blocks and a look at a few records (a page of help, a topic entry) reads
// a few kilobytes, not 64.
constexpr std::size_t kFirstBlockBytes = 4 * 1024;
// Written after the last record; flush() moves it whenever the count changes.
constexpr char kEndOfFile = 26;

// Little-endian; each byte goes through unsigned char so a high byte does not sign-extend, e.g.
// bytes 0x34 0x12 give 0x1234.
unsigned get16(const char* p) {
    return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
}

// Low half first, matching the little-endian order of the header fields.
std::uint32_t get32(const char* p) {
    return get16(p) | (static_cast<std::uint32_t>(get16(p + 2)) << 16);
}

// Masks keep only 16 bits, so a larger value is cut rather than spilling into the next byte.
void put16(char* p, unsigned v) {
    p[0] = static_cast<char>(v & 0xff);
    p[1] = static_cast<char>((v >> 8) & 0xff);
}

void put32(char* p, std::uint32_t v) {
    put16(p, v & 0xffff);
    put16(p + 2, v >> 16);
}

// Writes the local date into header bytes 1 to 3; the month comes from tm_mon + 1 since tm counts
// months from 0.
void stamp_today(std::string& header) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    header[1] = static_cast<char>(tm.tm_year % 256);  // years since 1900
    header[2] = static_cast<char>(tm.tm_mon + 1);
    header[3] = static_cast<char>(tm.tm_mday);
}

// Converts only ASCII letters; other bytes, including non-ASCII ones, pass unchanged.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Repeats pread until every byte is read, retrying EINTR; returns false on an error or on end of
// file (n == 0), so a file shorter than expected is reported as damaged by the callers.
bool read_all_at(int fd, char* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A descriptor's type letter we can hold; memo and float fields are kept as
// raw bytes.
bool known_type(char t) {
    // strchr also matches the string's terminating zero, so a zero type byte must be refused
    // explicitly.
    return std::strchr("CNDLMF", t) != nullptr && t != '\0';
}

}  // namespace

// Checks every field and fills the descriptors; e.g. two fields give a header length of 32 + 64 +
// 2 = 98, with byte 13 at offset 96 and a zero at 97.
std::string make_header(const std::vector<FieldDef>& fields, std::string_view path) {
    auto bad = [path](const std::string& what) { throw_damaged(path, what); };
    if (fields.empty()) bad("no fields");
    std::size_t header_len = kHeaderSize + kDescriptorSize * fields.size() + 2;
    // The header length is stored in two bytes, so from 2047 fields on (32 * 2047 + 34 > 65535) it
    // cannot be written.
    if (header_len > 0xffff) bad("too many fields");
    // Starts at 1 for the deletion-flag byte that opens every record.
    std::size_t record_len = 1;
    std::string h(header_len, '\0');
    // Bytes 4 to 7 (record count) stay zero; build_beside() sets the count anyway.
    h[0] = 3;
    stamp_today(h);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        std::string name = upper(f.name);
        // Uppercased so that a lowercase type letter is accepted as the same type.
        char type = upper(std::string(1, f.type))[0];
        if (name.empty() || name.size() > 10)
            bad("field name \"" + f.name + "\" not 1 to 10 characters");
        // Character lengths may use two bytes; dates must be exactly 8 (checked next); other types
        // keep the length in one byte.
        int max_len = type == 'C'   ? 0xffff
                      : type == 'D' ? 8
                      : type == 'L' ? 1
                      : type == 'M' ? 10
                                    : 255;
        if (!known_type(type)) bad("field " + name + " has unknown type " + std::string(1, f.type));
        if (f.len < 1 || f.len > max_len || (type == 'D' && f.len != 8))
            bad("field " + name + " has length " + std::to_string(f.len));
        // Not checked for character fields, whose decimal byte holds the high byte of the length;
        // decimals must be fewer than the length, so N with length 5 and 5 decimals is refused.
        if (type != 'C' && (f.dec < 0 || f.dec > 255 || (f.dec > 0 && f.dec >= f.len)))
            bad("field " + name + " has " + std::to_string(f.dec) + " decimals");
        char* d = h.data() + kHeaderSize + kDescriptorSize * i;
        std::memcpy(d, name.data(), name.size());
        d[11] = type;
        // E.g. length 300 stores 44 in byte 16 and 1 in byte 17 (44 + 1 * 256).
        if (type == 'C') {
            d[16] = static_cast<char>(f.len & 0xff);
            d[17] = static_cast<char>(f.len >> 8);
        } else {
            d[16] = static_cast<char>(f.len);
            d[17] = static_cast<char>(f.dec);
        }
        record_len += static_cast<std::size_t>(f.len);
    }
    // Also stored in two bytes, so the sum of the field lengths plus 1 may not exceed 65535.
    if (record_len > 0xffff) bad("record length " + std::to_string(record_len) + " too long");
    put16(h.data() + 8, static_cast<unsigned>(header_len));
    put16(h.data() + 10, static_cast<unsigned>(record_len));
    // The terminator goes second to last; the final byte stays zero from the string's initial
    // fill.
    h[header_len - 2] = 13;
    return h;
}

// The members still hold their defaults here, so the release() inside the assignment has nothing
// to close or delete.
DbfFile::DbfFile(DbfFile&& other) noexcept {
    *this = std::move(other);
}

// Releasing first closes this object's own descriptor and deletes its own uncommitted temporary;
// the source is left with no descriptor, no temporary and clean flags, so its destructor neither
// flushes nor deletes anything.
DbfFile& DbfFile::operator=(DbfFile&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        temp_path_ = std::move(other.temp_path_);
        // A moved-from string is not guaranteed empty; clearing it stops the source from deleting
        // the temporary that now belongs here.
        other.temp_path_.clear();
        read_only_ = other.read_only_;
        header_ = std::move(other.header_);
        fields_ = std::move(other.fields_);
        count_ = other.count_;
        header_len_ = other.header_len_;
        record_len_ = other.record_len_;
        header_dirty_ = std::exchange(other.header_dirty_, false);
        block_ = std::move(other.block_);
        block_first_ = other.block_first_;
        block_n_ = std::exchange(other.block_n_, 0);
        block_cap_ = other.block_cap_;
        block_dirty_ = std::exchange(other.block_dirty_, false);
    }
    return *this;
}

// A file with a temporary name is not flushed, because release() deletes it anyway.
DbfFile::~DbfFile() {
    try {
        if (temp_path_.empty()) flush();
    } catch (...) {
        // Reported only through close().
    }
    release();
}

// Resetting the block count and dirty flags keeps a later flush() or read() from using the cache
// of the closed file.
void DbfFile::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
    temp_path_.clear();
    block_n_ = 0;
    block_dirty_ = false;
    header_dirty_ = false;
}

// Retries when the name now leads to another file, then decodes the header of the file actually
// locked.
DbfFile DbfFile::open(const std::string& path, OpenMode mode) {
    bool ro = mode == OpenMode::ReadOnly;
    int fd = -1;
    // A file replaced (renamed over) between the open and the lock is not the
    // table any more: the lock is taken again on the one that took its place.
    for (int attempt = 0; fd < 0; ++attempt) {
        fd = ::open(path.c_str(), (ro ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            // Permission and read-only errors are passed as a refusal, apart from other open
            // errors.
            bool refused = err == EACCES || err == EROFS || err == EPERM || err == ETXTBSY;
            tables::throw_open_error(path, err, "USE", refused);
        }
        // LOCK_NB makes a held file fail at once with EWOULDBLOCK instead of waiting for its
        // holder.
        if (::flock(fd, (ro ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
            int err = errno;
            ::close(fd);
            tables::throw_open_error(path, err, "USE", err == EWOULDBLOCK);
        }
        struct stat by_fd {
        }, by_name{};
        // Device and inode of the descriptor and of the name differ when the file was renamed over
        // after the open; from the 11th attempt on, or when either stat fails, the file is kept as
        // it is.
        if (attempt < 10 && ::fstat(fd, &by_fd) == 0 && ::stat(path.c_str(), &by_name) == 0 &&
            (by_fd.st_dev != by_name.st_dev || by_fd.st_ino != by_name.st_ino)) {
            ::close(fd);
            fd = -1;
        }
    }
    DbfFile f;
    f.fd_ = fd;
    f.path_ = path;
    f.read_only_ = ro;
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw_damaged(path, "cannot be examined");
    // Opening a directory read-only succeeds, so it is refused here rather than by open().
    if (S_ISDIR(st.st_mode)) tables::throw_open_error(path, EISDIR, "USE", false);
    f.decode_header(st.st_size);
    return f;
}

FileIdentity DbfFile::identity() const {
    return file_identity(fd_);
}

// Reads the first 32 bytes to learn the header length, then the whole header, and cross-checks it
// against the file size and the descriptors.
void DbfFile::decode_header(std::int64_t file_size) {
    if (file_size < kHeaderSize) throw_damaged(path_, "truncated, shorter than a table header");
    char h[kHeaderSize];
    if (!read_all_at(fd_, h, kHeaderSize, 0)) throw_damaged(path_, "header cannot be read");
    // Only the low three bits are compared, so a version byte with higher bits set, such as 0x83,
    // is accepted.
    if ((h[0] & 0x07) != 3)
        throw_damaged(path_, "not a dBASE III table (version byte " +
                                 std::to_string(static_cast<unsigned char>(h[0])) + ")");
    count_ = get32(h + 4);
    header_len_ = static_cast<int>(get16(h + 8));
    record_len_ = static_cast<int>(get16(h + 10));
    // At least one descriptor must fit inside the stated header length.
    if (header_len_ < kHeaderSize + kDescriptorSize)
        throw_damaged(path_, "header length " + std::to_string(header_len_) +
                                 " too short for a field descriptor");
    if (header_len_ > file_size)
        throw_damaged(path_, "header length " + std::to_string(header_len_) +
                                 " runs past the end of the file (" + std::to_string(file_size) +
                                 " bytes)");
    header_.assign(static_cast<std::size_t>(header_len_), '\0');
    if (!read_all_at(fd_, header_.data(), header_.size(), 0))
        throw_damaged(path_, "header cannot be read");

    fields_.clear();
    int pos = kHeaderSize;
    int offset = 1;
    // Stops at a byte 13 or 0 or when less than a whole descriptor remains in the header.
    while (header_len_ - pos >= kDescriptorSize && header_[pos] != 13 && header_[pos] != 0) {
        const char* d = header_.data() + pos;
        RecordField f;
        f.name.assign(d, strnlen(d, 11));
        f.type = d[11];
        f.len = static_cast<unsigned char>(d[16]);
        f.dec = static_cast<unsigned char>(d[17]);
        // The decimal byte is the high byte of a character length: length byte 44 with decimal
        // byte 1 gives 300.
        if (f.type == 'C') {
            f.len += f.dec * 256;
            f.dec = 0;
        }
        if (!known_type(f.type))
            throw_damaged(path_, "field " + f.name + " has unknown type " +
                                     std::to_string(static_cast<unsigned char>(f.type)));
        if (f.len == 0) throw_damaged(path_, "field " + f.name + " has length 0");
        // Offsets count from 1, after the deletion flag.
        f.offset = offset;
        offset += f.len;
        fields_.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    // A partial descriptor that does not begin with a terminator means the header length cuts a
    // field short.
    int rest = header_len_ - pos;
    if (rest > 0 && rest < kDescriptorSize && header_[pos] != 13 && header_[pos] != 0)
        throw_damaged(path_, "field descriptor at offset " + std::to_string(pos) +
                                 " runs past the header length " + std::to_string(header_len_));
    if (fields_.empty()) throw_damaged(path_, "no field descriptors in the header");
    // The stated record length must equal 1 plus the field lengths.
    if (record_len_ != offset)
        throw_damaged(path_, "record length " + std::to_string(record_len_) +
                                 " contradicts its fields (" + std::to_string(offset) + ")");
    // record_len_ is at least 2 here (one field of length 1 or more), so the division is defined;
    // e.g. 1000 bytes with a 98-byte header and 30-byte records hold 30 records. A file longer
    // than its count needs is accepted.
    std::uint64_t room = static_cast<std::uint64_t>(file_size - header_len_) / record_len_;
    if (count_ > room)
        throw_damaged(path_, "record count " + std::to_string(count_) +
                                 " larger than the file holds (" + std::to_string(room) + ")");
    block_cap_ = static_cast<std::uint32_t>(
        std::max<std::size_t>(1, kBlockBytes / static_cast<std::size_t>(record_len_)));
}

// The returned table stays open and exclusively locked after its temporary replaces `path`.
DbfFile DbfFile::create(const std::string& path, const std::vector<FieldDef>& fields) {
    DbfFile f = build_beside(path, fields);
    f.commit();
    return f;
}

DbfFile DbfFile::build_beside(const std::string& target, const std::vector<FieldDef>& fields) {
    // A table that another holder has open is not replaced under it.
    int existing = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing >= 0) {
        bool held = ::flock(existing, LOCK_EX | LOCK_NB) != 0;
        // Saved before close(), which may change errno.
        int err = errno;
        ::close(existing);
        if (held) tables::throw_open_error(target, err, "CREATE", err == EWOULDBLOCK);
    }
    return build_beside_held(target, fields);
}

// The model has no descriptor; it only carries the checked header and the fields decoded as open()
// would decode them.
DbfFile DbfFile::build_beside_held(const std::string& target, const std::vector<FieldDef>& fields) {
    DbfFile model;
    model.header_ = make_header(fields, target);
    model.header_len_ = static_cast<int>(model.header_.size());
    // Read back from the header so both agree on the record length.
    model.record_len_ = static_cast<int>(get16(model.header_.data() + 10));
    int offset = 1;
    for (const FieldDef& d : fields) {
        RecordField f;
        // Copies the FieldDef part, then normalizes name, type and decimals the way make_header()
        // stored them.
        static_cast<FieldDef&>(f) = d;
        f.name = upper(d.name);
        f.type = upper(std::string(1, d.type))[0];
        if (f.type == 'C') f.dec = 0;
        f.offset = offset;
        offset += f.len;
        model.fields_.push_back(std::move(f));
    }
    return build_beside(target, model);
}

// Everything after create_beside() runs on a file with a temporary name, so if a write throws, the
// destructor of `f` deletes the temporary.
DbfFile DbfFile::build_beside(const std::string& target, const DbfFile& model) {
    DbfFile f;
    f.fd_ = tables::create_beside(target, f.temp_path_);
    f.path_ = target;
    f.header_ = model.header_;
    f.fields_ = model.fields_;
    f.header_len_ = model.header_len_;
    f.record_len_ = model.record_len_;
    f.block_cap_ = static_cast<std::uint32_t>(
        std::max<std::size_t>(1, kBlockBytes / static_cast<std::size_t>(f.record_len_)));
    f.count_ = 0;
    // The model's count is replaced by 0 so that a rebuild starts empty while its other header
    // bytes, marks included, are kept.
    put32(f.header_.data() + 4, 0);
    stamp_today(f.header_);
    f.write_at(0, f.header_.data(), f.header_.size());
    f.write_at(f.header_len_, &kEndOfFile, 1);
    return f;
}

// The first 32 bytes are rewritten by flush(), so only later bytes may be set here, and they are
// written at once rather than marked dirty.
void DbfFile::put_header_byte(int offset, char value) {
    if (offset < kHeaderSize || offset >= header_len_)
        throw_damaged(path_, "header byte " + std::to_string(offset) + " out of range");
    header_[static_cast<std::size_t>(offset)] = value;
    write_at(offset, &value, 1);
}

// Flushes before installing so the file renamed into place is complete; the temporary name is
// cleared first because install_beside() deletes the temporary itself on failure.
void DbfFile::commit() {
    if (temp_path_.empty()) return;
    flush();
    std::string temp = std::move(temp_path_);
    temp_path_.clear();
    tables::install_beside(fd_, temp, path_);
}

// Compares lengths first, then byte by byte with ASCII letters uppercased.
int DbfFile::field_index(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::string& n = fields_[i].name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < n.size() && same; ++k) {
            char a = n[k], b = name[k];
            if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
            if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
            same = a == b;
        }
        if (same) return static_cast<int>(i);
    }
    return -1;
}

std::string DbfFile::blank_record() const {
    return std::string(static_cast<std::size_t>(record_len_), ' ');
}

// On a cache miss the cached block is written first, because load_block() replaces it.
std::string_view DbfFile::read(std::uint32_t recno) {
    if (recno < 1 || recno > count_)
        throw_damaged(path_, "record " + std::to_string(recno) + " out of range");
    if (recno < block_first_ || recno >= block_first_ + block_n_) {
        flush_block();
        load_block(recno);
    }
    return std::string_view(block_.data() + static_cast<std::size_t>(recno - block_first_) *
                                                static_cast<std::size_t>(record_len_),
                            static_cast<std::size_t>(record_len_));
}

// With 100-byte records (start 40, cap 655) a forward scan loads 40, 80, 160, 320, 640, then 655
// records per block.
void DbfFile::load_block(std::uint32_t recno) {
    // Moving backwards, the block ends at `recno`, so SKIP -1 runs read blocks too.
    const bool onward =
        block_n_ > 0 && (recno == block_first_ + block_n_ || recno + 1 == block_first_);
    const auto first_size = static_cast<std::uint32_t>(
        std::max<std::size_t>(1, kFirstBlockBytes / static_cast<std::size_t>(record_len_)));
    const std::uint32_t size =
        std::min(block_cap_, onward ? std::max(block_n_, first_size) * 2 : first_size);
    std::uint32_t first = recno;
    // A backward load ends at `recno`: recno 100 with size 40 covers records 61 to 100; near the
    // start it begins at record 1.
    if (block_n_ > 0 && recno < block_first_) first = recno > size ? recno - size + 1 : 1;
    // Never past the last record: count_ - first + 1 records remain from `first`.
    std::uint32_t n = std::min(size, count_ - first + 1);
    block_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(record_len_));
    // Cleared before reading so that a failed read leaves an empty cache rather than stale records
    // under the new range.
    block_n_ = 0;
    off_t at = header_len_ + static_cast<off_t>(first - 1) * record_len_;
    if (!read_all_at(fd_, block_.data(), block_.size(), at))
        throw_damaged(path_, "truncated, record " + std::to_string(first) + " cannot be read");
    block_first_ = first;
    block_n_ = n;
}

// Changes stay in the cache until flush_block(); the header is marked dirty too, so the date is
// rewritten even when the count did not change.
void DbfFile::write(std::uint32_t recno, std::string_view bytes) {
    if (read_only_) throw_damaged(path_, "open for reading only");
    if (recno < 1 || recno > count_ || bytes.size() != static_cast<std::size_t>(record_len_))
        throw_damaged(path_, "record " + std::to_string(recno) + " out of range");
    std::size_t rl = static_cast<std::size_t>(record_len_);
    if (recno >= block_first_ && recno < block_first_ + block_n_) {
        std::memcpy(block_.data() + (recno - block_first_) * rl, bytes.data(), rl);
    } else if (block_n_ > 0 && block_n_ < block_cap_ && recno == block_first_ + block_n_) {
        block_.append(bytes);
        ++block_n_;
    } else {
        // Any other record starts a new one-record block after the old one is written.
        flush_block();
        block_.assign(bytes);
        block_first_ = recno;
        block_n_ = 1;
    }
    block_dirty_ = true;
    header_dirty_ = true;
}

// The count is raised before write() so that its range check accepts the new record; the record
// reaches the disk only with a flush.
std::uint32_t DbfFile::append(std::string_view bytes) {
    if (read_only_) throw_damaged(path_, "open for reading only");
    // The count is stored in 32 bits, so it cannot pass 0xffffffff.
    if (count_ == 0xffffffffu) throw_damaged(path_, "record count at its limit");
    ++count_;
    write(count_, bytes);
    return count_;
}

// Writes the whole cached block with one positioned write at the offset of its first record.
void DbfFile::flush_block() {
    if (!block_dirty_) return;
    write_at(header_len_ + static_cast<off_t>(block_first_ - 1) * record_len_, block_.data(),
             static_cast<std::size_t>(block_n_) * static_cast<std::size_t>(record_len_));
    block_dirty_ = false;
}

void DbfFile::flush() {
    if (fd_ < 0) return;
    flush_block();
    if (!header_dirty_) return;
    // E.g. header 98, records of 30 bytes and a count of 10 put the end byte at 398.
    write_at(header_len_ + static_cast<off_t>(count_) * record_len_, &kEndOfFile, 1);
    put32(header_.data() + 4, count_);
    stamp_today(header_);
    write_at(0, header_.data(), kHeaderSize);
    header_dirty_ = false;
}

void DbfFile::sync() {
    if (fd_ < 0) return;
    flush();
    // A failed fsync is reported like a failed write.
    if (::fsync(fd_) != 0) fail_write(errno);
}

// Repeats pwrite until every byte is written, retrying EINTR; a write of zero bytes is reported as
// ENOSPC.
void DbfFile::write_at(std::int64_t offset, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail_write(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

void DbfFile::fail_write(int err) const {
    tables::throw_write_error(path_, err);
}

void DbfFile::close() {
    if (fd_ < 0) return;
    // If the flush throws, the descriptor is still closed and any temporary deleted before the
    // error goes on.
    try {
        flush();
    } catch (...) {
        release();
        throw;
    }
    // Taken out of fd_ so release() does not close it, and the result of close() can be reported
    // as a write error.
    int fd = std::exchange(fd_, -1);
    release();
    if (::close(fd) != 0) tables::throw_write_error(path_, errno);
}

// Pending records and header changes are dropped, so nothing is written to a file that was
// replaced.
void DbfFile::abandon() {
    block_dirty_ = false;
    header_dirty_ = false;
    release();
}

}  // namespace tipsmith
