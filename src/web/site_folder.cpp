/*
 * Writes the export into a folder so that it changes completely or not at all. open checks the
 * folder, or only its parent when the folder is missing, and locks it with flock. It also deletes
 * staging files a killed export left and reads the previous manifest. write creates new names in
 * place, skips unchanged files and stages changed ones under a prefix. commit writes the manifest,
 * renames the staged files into place with the index and manifest last, and then removes pages
 * that only the old manifest listed. Without commit, the destructor deletes the staged and created
 * files and any folder it made.
 */
#include "web/site_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/tables/fd_io.h"
#include "web/page_names.h"

namespace tipsmith::web {
namespace {

constexpr std::string_view kStagePrefix = ".tipsmith-new.";
constexpr std::string_view kManifestHeader = "tipsmith html 1";

std::string why(int err) {
    return std::strerror(err);
}

// Trailing slashes are dropped except for a lone "/": "a/b/" gives "a", "b" gives "." and "/b"
// gives "/".
std::string parent_of(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string staged_name(std::string_view name) {
    return std::string(kStagePrefix) + std::string(name);
}

// The names in the folder, but "." and "..".
std::vector<std::string> entries(int dir_fd) {
    std::vector<std::string> names;
    // closedir also closes the descriptor that fdopendir took, so a duplicate is used and dir_fd_
    // stays open for the lock and the later *at calls. rewinddir is needed because the duplicate
    // shares the read position.
    const int fd = ::dup(dir_fd);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(dir);
    return names;
}

// Whether the file `name` in the folder holds exactly `bytes` (a symbolic
// link never counts).
bool holds(int dir_fd, const std::string& name, std::string_view bytes) {
    // O_NOFOLLOW makes a symbolic link fail to open, so it counts as different. The sizes are
    // compared before any bytes, and a read that ends early also counts as different.
    const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::size_t>(st.st_size) == bytes.size();
    char buf[16384];
    for (std::size_t at = 0; same && at < bytes.size();) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, bytes.size() - at));
        same = n > 0 && bytes.substr(at, static_cast<std::size_t>(n)) ==
                            std::string_view(buf, static_cast<std::size_t>(n));
        at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    return same;
}

}  // namespace

SiteFolder::~SiteFolder() {
    // When open found no folder and nothing was written, there is nothing to undo.
    if (dir_fd_ < 0) return;
    if (!committed_) {
        // Staged copies and files created in place are deleted, and a folder this export made is
        // removed. Files that existed before and were left unchanged stay.
        for (const std::string& name : written_) ::unlinkat(dir_fd_, staged_name(name).c_str(), 0);
        for (const std::string& name : created_) ::unlinkat(dir_fd_, name.c_str(), 0);
        if (made_) ::rmdir(path_.c_str());
    }
    ::close(dir_fd_);
}

std::string SiteFolder::open(const std::string& path, bool force) {
    path_ = path;
    struct stat st {};
    // lstat sees a symbolic link as itself rather than as the folder it names.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return path + ": " + why(errno);
        // A missing folder is not made here; make_folder makes it at the first write. Until then,
        // a failure leaves nothing behind.
        const std::string parent = parent_of(path);
        struct stat pst {};
        if (::stat(parent.c_str(), &pst) != 0)
            return "cannot make the folder " + path + ": " + parent + ": " + why(errno);
        if (!S_ISDIR(pst.st_mode))
            return "cannot make the folder " + path + ": " + parent + " is not a folder";
        if (::access(parent.c_str(), W_OK | X_OK) != 0)
            return "cannot make the folder " + path + " in " + parent + ": " + why(errno);
        return "";
    }
    if (S_ISLNK(st.st_mode))
        return path +
               " is a symbolic link: name the folder it points to (the export does not "
               "write or remove files through a link)";
    if (!S_ISDIR(st.st_mode)) return path + " is a file, not a folder";
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return "cannot write into the folder " + path + ": " + why(errno);
    dir_fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd_ < 0) return path + ": " + why(errno);
    // The non-blocking lock makes a second export fail at once instead of waiting.
    if (::flock(dir_fd_, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? path + " is being written by another export"
                                    : path + ": " + why(errno);
    // Under the lock, what a killed export left written beside is no one's.
    bool foreign = false;
    bool has_manifest = false;
    for (const std::string& name : entries(dir_fd_)) {
        if (name.starts_with(kStagePrefix)) {
            ::unlinkat(dir_fd_, name.c_str(), 0);
            continue;
        }
        if (name == kManifestName)
            has_manifest = true;
        else
            foreign = true;
    }
    // Any entry other than the manifest counts as foreign. An empty folder, or one holding only
    // the manifest, passes without force.
    if (foreign && !has_manifest && !force)
        return path + " is not empty and was not made by tipsmith html (it holds no " +
               std::string(kManifestName) + "): use --force to write into it";
    read_manifest();
    return "";
}

void SiteFolder::read_manifest() {
    const int fd =
        ::openat(dir_fd_, std::string(kManifestName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    std::string text;
    char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    std::size_t at = 0;
    // The first line is skipped whatever it holds. Only lines that pass is_page_name are recorded,
    // so a manifest naming other files never leads to their removal.
    bool header = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (!header && is_page_name(line)) previous_.insert(line);
        header = false;
        at = end + 1;
    }
}

std::string SiteFolder::make_folder() {
    // The folder is made at the first write; its mode is narrowed by the process umask.
    if (::mkdir(path_.c_str(), 0777) != 0)
        return "cannot make the folder " + path_ + ": " + why(errno);
    made_ = true;
    dir_fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd_ < 0) return path_ + ": " + why(errno);
    ::flock(dir_fd_, LOCK_EX | LOCK_NB);
    return "";
}

std::string SiteFolder::write(const std::string& name, std::string_view bytes) {
    if (dir_fd_ < 0) {
        if (std::string problem = make_folder(); !problem.empty()) return problem;
    }
    // A name not taken yet is written in place: no page in place links to it
    // before the commit, which puts the pages that do in place after it is
    // complete.
    int fd =
        ::openat(dir_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        created_.push_back(name);
    } else if (errno != EEXIST) {
        return "cannot write " + path_ + "/" + name + ": " + why(errno);
    } else if (holds(dir_fd_, name, bytes)) {
        // Unchanged: a second export of an unchanged database replaces nothing.
        kept_.push_back(name);
        return "";
    } else {
        // open already deleted old staging files, so O_EXCL on the staged name fails only if
        // something recreated it.
        fd = ::openat(dir_fd_, staged_name(name).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return "cannot write " + path_ + "/" + name + ": " + why(errno);
        written_.push_back(name);
    }
    const bool ok = tables::write_all(fd, bytes);
    // errno is saved before close, which may change it.
    const int err = errno;
    if (::close(fd) != 0 || !ok)
        return "cannot write " + path_ + "/" + name + ": " + why(ok ? errno : err);
    return "";
}

std::string SiteFolder::commit() {
    // The set gives the manifest a sorted list without duplicates. It is filled before the
    // manifest is written, so the manifest does not list itself.
    std::set<std::string> now(kept_.begin(), kept_.end());
    now.insert(written_.begin(), written_.end());
    now.insert(created_.begin(), created_.end());
    std::string manifest = std::string(kManifestHeader) + "\n";
    for (const std::string& name : now) manifest += name + "\n";
    if (std::string problem = write(std::string(kManifestName), manifest); !problem.empty())
        return problem;
    // The index goes after the pages, so whoever opens it finds every page
    // it links to; the manifest (written after the index) last, once
    // everything it lists is there.
    std::vector<std::string> order;
    std::vector<std::string> last;
    // Only staged names need renaming, since created files are already in place. index.html and
    // the manifest keep their write order among the names moved last.
    for (const std::string& name : written_)
        (name == "index.html" || name == kManifestName ? last : order).push_back(name);
    order.insert(order.end(), last.begin(), last.end());
    for (const std::string& name : order) {
        if (::renameat(dir_fd_, staged_name(name).c_str(), dir_fd_, name.c_str()) != 0)
            return "cannot put " + path_ + "/" + name + " in place: " + why(errno);
    }
    // committed_ is set only after every rename has succeeded.
    committed_ = true;
    // A page is removed only when the old manifest listed it and this export did not write or keep
    // it, and only successful deletions are reported.
    for (const std::string& name : previous_) {
        if (now.count(name) != 0) continue;
        if (::unlinkat(dir_fd_, name.c_str(), 0) == 0) removed_.push_back(name);
    }
    return "";
}

}  // namespace tipsmith::web
