#include "platform/tables/generations.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/tables/beside_file.h"
#include "platform/tables/fd_io.h"
#include "platform/tables/table_errors.h"

namespace tipsmith::tables {

namespace {

// More digits than this is not a number we made.
constexpr std::size_t kMaxDigits = 9;
constexpr int kAttempts = 100;

std::string dir_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The number of generation `name` of `base`, or 0 when it is none.
long generation_number(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + 4) return 0;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (upper(name[i]) != upper(base[i])) return 0;
    std::string_view rest = name.substr(base.size());
    if (rest.substr(0, 2) != ".~" || rest.back() != '~') return 0;
    std::string_view digits = rest.substr(2, rest.size() - 3);
    if (digits.empty() || digits.size() > kMaxDigits || digits[0] == '0') return 0;
    long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

struct Generation {
    long number;
    std::string path;
};

// The generations present, oldest first. A folder that cannot be read has
// none that we can see; making the next one will then fail with the reason.
std::vector<Generation> scan(const std::string& path) {
    const std::string dir = dir_of(path);
    const std::string base = base_name(path);
    std::vector<Generation> found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* e = ::readdir(d)) {
        if (long n = generation_number(e->d_name, base); n > 0)
            found.push_back({n, dir + "/" + e->d_name});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(),
              [](const Generation& a, const Generation& b) { return a.number < b.number; });
    return found;
}

std::string generation_path(const std::string& path, long number) {
    return path + ".~" + std::to_string(number) + "~";
}

// Renames `from` to `to` unless `to` exists; false with errno set (EEXIST
// when it does).
bool rename_no_replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: the name was free a moment ago and
    // the step that writes this file holds it, so a plain rename is safe.
    if (::access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A copy of `path` under a temporary name beside `first_choice`, renamed to
// the first free generation number from `number` on. Returns its path.
std::string copy_to_generation(const std::string& path, long number) {
    int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw_open_error(path, errno, "COPY", false);
    struct stat st {};
    ::fstat(in, &st);
    std::string temp;
    int out = -1;
    try {
        out = create_beside(generation_path(path, number), temp);
    } catch (...) {
        ::close(in);
        throw;
    }
    auto fail = [&](const std::string& named, int err) {
        ::close(in);
        ::close(out);
        ::unlink(temp.c_str());
        throw_write_error(named, err);
    };
    if (!copy_fd(in, out) || ::fsync(out) != 0) fail(generation_path(path, number), errno);
    ::fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    for (int attempt = 0;; ++attempt, ++number) {
        std::string target = generation_path(path, number);
        if (rename_no_replace(temp, target)) {
            ::close(in);
            ::close(out);
            return target;
        }
        if (errno != EEXIST || attempt == kAttempts) fail(target, errno);
    }
}

void drop_old_generations(const std::string& path) {
    std::vector<Generation> all = scan(path);
    if (all.size() <= static_cast<std::size_t>(kGenerationsKept)) return;
    for (std::size_t i = 0; i + kGenerationsKept < all.size(); ++i) ::unlink(all[i].path.c_str());
}

long next_number(const std::string& path) {
    std::vector<Generation> all = scan(path);
    return all.empty() ? 1 : all.back().number + 1;
}

bool exists(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw_open_error(path, errno, "COPY", false);
}

}  // namespace

std::string keep_generation(const std::string& path) {
    if (!exists(path)) return {};
    long number = next_number(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
        std::string target = generation_path(path, number);
        // Following a symbolic link: the generation is what the link shows.
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            drop_old_generations(path);
            return target;
        }
        if (errno == EEXIST) continue;  // another run took the number meanwhile
        // File systems (and links across them) that give a file no second
        // name: copy instead. Anything else is the folder refusing a new name.
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP &&
            errno != EOPNOTSUPP)
            throw_write_error(target, errno);
        break;
    }
    std::string kept = copy_to_generation(path, number);
    drop_old_generations(path);
    return kept;
}

std::string keep_generation_copy(const std::string& path) {
    if (!exists(path)) return {};
    std::string kept = copy_to_generation(path, next_number(path));
    drop_old_generations(path);
    return kept;
}

bool is_generation_name(std::string_view name, std::string_view base) {
    return generation_number(name, base) > 0;
}

std::string kept_note(const std::string& kept) {
    if (kept.empty()) return "";
    const std::string name = base_name(kept);
    const std::size_t mark = name.rfind(".~", name.size() - 2);
    return "Kept the previous " + name.substr(0, mark) + " as " + name;
}

std::vector<std::string> generations_of(const std::string& path) {
    std::vector<std::string> paths;
    for (Generation& g : scan(path)) paths.push_back(std::move(g.path));
    return paths;
}

}  // namespace tipsmith::tables
