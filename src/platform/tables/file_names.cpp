/*
 * Turns user-written file names into real paths by matching each existing path component
 * regardless of ASCII case. The other whole-file services are built on that: existence and
 * directory tests, identity snapshots, erase, rename, and whole-file read and write. resolve_path
 * walks the name one component at a time and asks the directory for the stored spelling only when
 * the exact spelling is absent. It stops looking once a component cannot be found. Writes go
 * through write_file_atomically, which fills a temporary file beside the target and then hands it
 * to install_beside.
 */
#include "platform/tables/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/system_error.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

namespace {

// Only ASCII A-Z fold to lower case; other bytes, including those of UTF-8 sequences, must match
// exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    // Uses lstat, so a symbolic link counts as existing even when its target is missing, and its
    // exact spelling is kept.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` matching `name` without regard to case; of several, the
// first in byte order, so the choice does not depend on directory order.
bool find_spelling(const std::string& dir, std::string_view name, std::string& found) {
    // An empty dir means the current directory.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        // Keeps the smallest matching entry in byte order. For example, "Help.dbf" and "HELP.DBF"
        // both match "help.dbf", and "HELP.DBF" is chosen because 'E' sorts before 'e'.
        if (same_ignoring_case(entry, name) && (!any || entry < found)) {
            found.assign(entry);
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

}  // namespace

std::string resolve_path(std::string_view name) {
    // Splits on both separators. For example, "Data\help.dbf" gives {"Data", "help.dbf"} and "/x/"
    // gives {"", "x", ""}.
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);

    // parts[0] is empty for an absolute name; the last is empty for a name
    // that ends in a separator. Empty parts between separators are dropped.
    std::string result = parts[0].empty() && parts.size() > 1 ? "/" : "";
    // dir is the prefix used for lookups: "" (the current directory) for a relative name and "/"
    // for an absolute one.
    std::string dir = parts[0].empty() && parts.size() > 1 ? "/" : "";
    bool matching = true;  // false once a component does not exist
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        bool last = i + 1 == parts.size();
        if (p.empty()) {
            // Only a trailing empty part has an effect: it restores the final '/', so "a/" stays
            // "a/", while a lone "/" is not doubled.
            if (last && i > 0 && result != "/") result += '/';
            continue;
        }
        std::string spelled = p;
        // "." and ".." are copied as written. After the first component that matches nothing,
        // later components are no longer looked up, since their parent does not exist.
        if (matching && p != "." && p != "..") {
            std::string candidate = dir + p;
            // The exact spelling wins when it exists. For example, with DATA/HELP.DBF on disk,
            // "data/help.dbf" finds "DATA" in the current directory, then "HELP.DBF" in "DATA/",
            // giving "DATA/HELP.DBF".
            if (!exists(candidate)) {
                std::string found;
                if (find_spelling(dir, p, found)) {
                    spelled = found;
                } else {
                    matching = false;
                }
            }
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += spelled;
        // The next lookup happens inside the spelling just chosen.
        dir = result + "/";
    }
    return result;
}

std::string with_default_extension(std::string_view name, std::string_view ext) {
    auto sep = name.find_last_of("/\\");
    auto last = sep == std::string_view::npos ? name : name.substr(sep + 1);
    std::string out(name);
    // Only the part after the last separator is checked for a dot. So "v1.2/notes" becomes
    // "v1.2/notes.dbf", while an empty last part ("dir/") gets nothing.
    if (!last.empty() && last.find('.') == std::string_view::npos) out += ext;
    return out;
}

namespace {

FileIdentity identity_of(const struct stat& st) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    // Whole nanoseconds since the epoch; for example, 12 s and 5 ns give 12000000005.
    id.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    return id;
}

}  // namespace

FileIdentity file_identity(std::string_view name) {
    struct stat st {};
    // On failure this gives the default identity, whose size of -1 tells it apart from the
    // identity of an existing file.
    if (::stat(resolve_path(name).c_str(), &st) != 0) return {};
    return identity_of(st);
}

FileIdentity file_identity(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return identity_of(st);
}

bool FILE(std::string_view name) {
    struct stat st {};
    // stat follows links, and the result is false for directories, so a directory name does not
    // count as a file.
    return ::stat(resolve_path(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool is_directory(std::string_view name) {
    struct stat st {};
    return ::stat(resolve_path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool erase_file(std::string_view name) {
    return ::unlink(resolve_path(name).c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to) {
    std::string src = resolve_path(from);
    // Checked first, so a missing source gives false without the destination being touched.
    if (!exists(src)) return false;
    return ::rename(src.c_str(), resolve_path(to).c_str()) == 0;
}

std::string MEMOREAD(std::string_view name) {
    int fd = ::open(resolve_path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string data;
    // Reads in 64 KiB chunks up to end of file. A read error ends the loop and the bytes read so
    // far are returned; a failed open gives "".
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

void write_file_atomically(const std::string& path, std::string_view bytes) {
    std::string temp;
    // create_beside gives the temporary file's descriptor and stores its path in temp.
    int fd = tables::create_beside(path, temp);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes is treated as ENOSPC. The temporary file is removed before the error
        // is thrown, so the target is left as it was.
        if (n <= 0) {
            int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            tables::throw_write_error(path, err);
        }
        done += static_cast<std::size_t>(n);
    }
    try {
        // If install_beside throws, the descriptor is closed here before the exception goes on.
        // After success, a failing close is still reported as a write error.
        tables::install_beside(fd, temp, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) tables::throw_write_error(path, errno);
}

bool MEMOWRIT(std::string_view name, std::string_view text) {
    try {
        write_file_atomically(resolve_path(name), text);
        return true;
    } catch (const SystemError&) {
        // Only SystemError becomes false; other exceptions pass through.
        return false;
    }
}

}  // namespace tipsmith
