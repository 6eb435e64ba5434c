/*
 * Records and checks whether HELP.TXT and HELP.DAT still hold what they held when last in step.
 * file_state captures a file's identity with its size and content hash, and holds compares a file
 * against such a state: by stat alone when the identity matches, else by reading and hashing it
 * again. The record is a small text file of four lines (a version line, then txt, dat and body
 * lines), written whole by write_help_sync and parsed back by read_help_sync, which gives nothing
 * on any mismatch.
 */
#include "help_database/help_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/tables/beside_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

namespace {

constexpr const char* kFileName = "helpsync.hlp";
constexpr const char* kFirstLine = "tipsmith help sync 1";

constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;

// Applied once at the end of content_hash to spread the state's bits across the whole result.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

std::int64_t nanoseconds(const struct timespec& t) {
    // Seconds and nanoseconds folded into one count, so a time compares as one integer: 2 s and 5
    // ns give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void take_identity(const struct stat& st, FileState& s) {
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.mtime_ns = nanoseconds(st.st_mtim);
    s.ctime_ns = nanoseconds(st.st_ctim);
}

// Appends until read returns 0 at end of file; a read interrupted by a signal is retried, and any
// other error gives false with only part of the bytes appended.
bool read_all(int fd, std::string& bytes) {
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

std::string line_of(const char* key, const FileState& s) {
    std::ostringstream out;
    out << key;
    // An absent file is written as "key none"; otherwise key, size, hash in hex, then device,
    // inode, mtime and ctime in decimal, all on one line.
    if (!s.present) {
        out << " none\n";
        return out.str();
    }
    out << ' ' << s.size << ' ' << std::hex << s.hash << std::dec << ' ' << s.device << ' '
        << s.inode << ' ' << s.mtime_ns << ' ' << s.ctime_ns << '\n';
    return out.str();
}

bool parse_state(std::istringstream& in, const char* key, FileState& s) {
    std::string word;
    // The size is first taken as a plain word, since it may be "none" instead of a number.
    if (!(in >> word) || word != key || !(in >> word)) return false;
    if (word == "none") return true;
    std::istringstream first(word);
    s.present = true;
    // The hash is read in hex, matching line_of, and the stream is set back to decimal for the
    // remaining fields.
    return static_cast<bool>(first >> s.size) &&
           static_cast<bool>(in >> std::hex >> s.hash >> std::dec >> s.device >> s.inode >>
                             s.mtime_ns >> s.ctime_ns);
}

}  // namespace

std::uint64_t content_hash(std::string_view bytes) {
    // Eight bytes at a time: this runs over every help file a step reads.
    std::uint64_t h = 0x243F6A8885A308D3ull ^ (bytes.size() * kMul);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    // Each full eight-byte word is loaded with memcpy, so the bytes need no alignment, and folded
    // into the state.
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    }
    // The 0 to 7 leftover bytes go into a zeroed word and their count into its top byte, so
    // trailing zero bytes still change the hash; the total length also seeds the starting value.
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    h = (h ^ tail ^ (static_cast<std::uint64_t>(n) << 56)) * kMul;
    return mix(h);
}

FileState file_state(const std::string& path, std::string_view bytes) {
    FileState s;
    struct stat st {};
    // A path stat cannot find stays not present; the caller's bytes are hashed as given, and only
    // the identity comes from stat.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.present = true;
    take_identity(st, s);
    s.size = bytes.size();
    s.hash = content_hash(bytes);
    return s;
}

FileState file_state(const std::string& path) {
    FileState s;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return s;
    struct stat st {};
    std::string bytes;
    // Only a regular file counts; the buffer is reserved to the size fstat reports, and identity
    // and content come from this one descriptor.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        if (read_all(fd, bytes)) {
            s.present = true;
            take_identity(st, s);
            s.size = bytes.size();
            s.hash = content_hash(bytes);
        }
    }
    ::close(fd);
    return s;
}

bool holds(const std::string& path, const FileState& recorded) {
    struct stat st {};
    // A missing file holds only a record that says it was missing, and an existing file never
    // holds such a record.
    if (::stat(path.c_str(), &st) != 0) return !recorded.present;
    if (!recorded.present) return false;
    // A different size decides at once, without reading the file.
    if (static_cast<std::uint64_t>(st.st_size) != recorded.size) return false;
    FileState now;
    take_identity(st, now);
    // Any write moves the change time, which no user tool can set back.
    if (now.device == recorded.device && now.inode == recorded.inode &&
        now.mtime_ns == recorded.mtime_ns && now.ctime_ns == recorded.ctime_ns)
        return true;
    // The identity differs, as after a copy with new times, so the content is read and compared by
    // size and hash.
    const FileState read = file_state(path);
    return read.present && read.size == recorded.size && read.hash == recorded.hash;
}

std::string help_sync_path(const std::string& hpath) {
    return resolve_path(hpath + kFileName);
}

std::optional<HelpSync> read_help_sync(const std::string& hpath) {
    const std::string text = MEMOREAD(hpath + kFileName);
    std::istringstream in(text);
    std::string first;
    // Any first line other than the version line makes the whole record unknown.
    if (!std::getline(in, first) || first != kFirstLine) return std::nullopt;
    HelpSync sync;
    if (!parse_state(in, "txt", sync.txt) || !parse_state(in, "dat", sync.dat)) return std::nullopt;
    std::string key, value;
    if (!(in >> key >> value) || key != "body") return std::nullopt;
    if (value != "none") {
        char* end = nullptr;
        const long body = std::strtol(value.c_str(), &end, 10);
        // The body must be nothing but a number from 1 to 255, so 0, 300 and trailing text each
        // reject the record.
        if (*end != '\0' || body < 1 || body > 255) return std::nullopt;
        sync.text_body = static_cast<std::uint8_t>(body);
    }
    return sync;
}

void write_help_sync(const std::string& hpath, const HelpSync& sync) {
    std::string text = std::string(kFirstLine) + "\n" + line_of("txt", sync.txt) +
                       line_of("dat", sync.dat) + "body " +
                       (sync.text_body ? std::to_string(*sync.text_body) : "none") + "\n";
    // Built beside and renamed, but not synced: a record lost or cut short
    // by a crash of the machine reads as "not known", which warns of nothing,
    // so it is not worth the wait for the disk.
    const std::string path = help_sync_path(hpath);
    std::string temp;
    const int fd = tables::create_beside(path, temp);
    // A short write counts as failure; errno is saved before close can change it.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int err = written ? 0 : errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        // The cause is the saved write errno, or the rename's errno when the write succeeded; a
        // cause of 0 is reported as ENOSPC, and the temporary file is removed first so no partial
        // copy stays beside the record.
        const int why = written ? errno : err;
        ::unlink(temp.c_str());
        tables::throw_write_error(path, why != 0 ? why : ENOSPC);
    }
}

// A record that does not exist is no error: unlink's result is ignored.
void forget_help_sync(const std::string& hpath) {
    ::unlink(help_sync_path(hpath).c_str());
}

}  // namespace tipsmith
