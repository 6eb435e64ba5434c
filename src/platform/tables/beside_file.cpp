#include "platform/tables/beside_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tables/fd_io.h"
#include "platform/tables/table_errors.h"

namespace tipsmith::tables {

namespace {

constexpr int kSuffixLength = 6;  // as mkostemp makes it
constexpr int kAttempts = 100;
constexpr int kMaxLinkHops = 40;  // as the kernel follows them

std::string dir_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string temp_prefix(const std::string& target) {
    return "." + base_name(target) + ".";
}

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open at `fd`: a sweeping run may have
// removed a temporary between its creation and its lock.
bool still_named(int fd, const std::string& path) {
    struct stat by_fd {
    }, by_name{};
    return ::fstat(fd, &by_fd) == 0 && ::lstat(path.c_str(), &by_name) == 0 &&
           same_file(by_fd, by_name);
}

bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Copies the bytes of `source` into `fd`; false with errno set on failure.
bool copy_into(const std::string& source, int fd) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const bool ok = copy_fd(in, fd);
    int err = errno;
    ::close(in);
    errno = err;
    return ok;
}

// Owner notices of temporaries not yet installed, by temporary path, and
// those of installed files not yet taken.
std::map<std::string, std::string>& pending_notices() {
    static std::map<std::string, std::string> notices;
    return notices;
}

std::vector<std::string>& installed_notices() {
    static std::vector<std::string> notices;
    return notices;
}

std::string user_name(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw != nullptr ? pw->pw_name : std::to_string(uid);
}

std::string group_name(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr != nullptr ? gr->gr_name : std::to_string(gid);
}

// Gives the temporary at `fd` the owner and group of the file it replaces,
// as far as the process may (any group it belongs to, any owner only with
// the privilege); what it may not give is noted for take_owner_notices().
void keep_owner(int fd, const struct stat& replaced, const std::string& temp_path,
                const std::string& target) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return;
    if (mine.st_uid == replaced.st_uid && mine.st_gid == replaced.st_gid) return;
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0) return;
    const int err = errno;
    const bool owner_lost = mine.st_uid != replaced.st_uid;
    const bool group_lost = mine.st_gid != replaced.st_gid &&
                            ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0;
    std::string what;
    if (owner_lost) what = "owner " + user_name(replaced.st_uid);
    if (group_lost) what += (what.empty() ? "group " : " and group ") + group_name(replaced.st_gid);
    if (what.empty()) return;
    pending_notices()[temp_path] =
        base_name(target) + ": " + what + " not kept (" + std::strerror(err) + ")";
}

}  // namespace

std::string replaced_file(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return p;
        std::string link(buf, static_cast<std::size_t>(n));
        p = link[0] == '/' ? link : dir_of(p) + "/" + link;
    }
    return p;
}

std::vector<std::string> take_owner_notices() {
    return std::exchange(installed_notices(), {});
}

void remove_stale_beside(const std::string& target) {
    const std::string real = replaced_file(target);
    const std::string dir = dir_of(real);
    const std::string prefix = temp_prefix(real);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    struct stat replaced {};
    const bool has_owner = ::stat(real.c_str(), &replaced) == 0;
    const uid_t owner = replaced.st_uid;
    std::vector<std::string> candidates;
    while (const dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name.size() == prefix.size() + kSuffixLength &&
            ascii_iequal(name.substr(0, prefix.size()), prefix))
            candidates.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : candidates) {
        const std::string path = dir + "/" + name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Only plain files of this user or of the replaced file's owner
        // (which a temporary is given), and only those whose run is gone
        // (its lock died with it).
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            (st.st_uid == ::geteuid() || (has_owner && st.st_uid == owner)) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

int create_beside(const std::string& target, std::string& temp_path) {
    remove_stale_beside(target);
    const std::string real = replaced_file(target);
    const std::string tmpl = dir_of(real) + "/" + temp_prefix(real) + "XXXXXX";
    for (int attempt = 0;; ++attempt) {
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        int fd = ::mkostemp(buf.data(), O_CLOEXEC);
        // A file that cannot be made here (a folder the user may not write,
        // a read-only disk) is a failure to open it for writing: the user
        // may mend it and retry.
        if (fd < 0) throw_open_error(target, errno, "CREATE", false);
        temp_path.assign(buf.data());
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, temp_path)) {
            struct stat st {};
            const bool exists = ::stat(real.c_str(), &st) == 0;
            // The owner first: a change of owner clears the set-id bits
            // that the mode then gives back.
            if (exists) keep_owner(fd, st, temp_path, target);
            const mode_t mode = exists ? (st.st_mode & 07777) : new_file_mode();
            if (::fchmod(fd, mode) == 0) return fd;
            pending_notices().erase(temp_path);
            int err = errno;
            ::close(fd);
            ::unlink(temp_path.c_str());
            throw_write_error(target, err);
        }
        // Swept away by another run before it was locked: make another.
        ::close(fd);
        if (attempt == kAttempts) throw_write_error(target, EAGAIN);
    }
}

int link_beside(const std::string& source, const std::string& target, std::string& temp_path) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand pick(seed());
    // A link names the file to keep (link() would give the link itself a
    // second name), and the new name goes beside the file it replaces.
    const std::string real_source = replaced_file(source);
    const std::string real = replaced_file(target);
    const std::string base = dir_of(real) + "/" + temp_prefix(real);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = base;
        for (int i = 0; i < kSuffixLength; ++i) name += kLetters[pick() % (sizeof kLetters - 1)];
        if (::link(real_source.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST) continue;
            break;  // no hard links here: copy
        }
        int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, name)) {
            temp_path = name;
            return fd;
        }
        // Swept (or not ours to lock): leave it to the copy.
        if (fd >= 0) ::close(fd);
        ::unlink(name.c_str());
        break;
    }
    int fd = create_beside(target, temp_path);
    if (!copy_into(source, fd)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp_path.c_str());
        throw_write_error(target, err);
    }
    return fd;
}

void install_beside(int fd, const std::string& temp_path, const std::string& target) {
    const std::string real = replaced_file(target);
    auto notice = pending_notices().extract(temp_path);
    if (::fsync(fd) != 0 || ::rename(temp_path.c_str(), real.c_str()) != 0) {
        int err = errno;
        ::unlink(temp_path.c_str());
        throw_write_error(target, err);
    }
    if (!notice.empty()) installed_notices().push_back(std::move(notice.mapped()));
    // The rename is durable once the directory is synced; a failure here
    // leaves a complete file either way, so it is not reported.
    int dir = ::open(dir_of(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

HeldFile::HeldFile(const std::string& path, const char* model) {
    // A file renamed over between the open and the lock is locked again
    // under the name; through links, the name is the one replacing renames
    // over.
    const std::string real = replaced_file(path);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        fd_ = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw_open_error(path, errno, model, false);
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(fd_);
            fd_ = -1;
            throw_open_error(path, err, model, err == EWOULDBLOCK);
        }
        if (attempt < 10 && !still_named(fd_, real)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
}

HeldFile::HeldFile(HeldFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

HeldFile::~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tipsmith::tables
