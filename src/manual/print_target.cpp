#include "manual/print_target.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "manual/help_dir_files.h"
#include "manual/print_file.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/file_names.h"

namespace tipsmith {

namespace {

std::string dir_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `path` with every symbolic link of its last component followed, as a
// replaced file is (tables::replaced_file); the result may name no file yet.
// False (errno ELOOP) when the links do not end.
bool follow_links(const std::string& path, std::string& out) {
    out = tables::replaced_file(path);
    struct stat st {};
    if (::lstat(out.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return false;
    }
    return true;
}

// The directories whose own files a print may not replace: the help
// directory and the current directory (error.log, COLPAD.HLP, ERROR.MEM).
std::vector<std::string> own_dirs(const std::string& HPATH) {
    return {dir_of(resolve_path(HPATH + "HELP.DAT")), "."};
}

// The own file of `dirs` that is the file `st` describes, or "".
std::string own_file_that_is(const std::vector<std::string>& dirs, const struct stat& target) {
    for (const std::string& dir : dirs) {
        DIR* d = ::opendir(dir.c_str());
        if (d == nullptr) continue;
        std::string found;
        while (const dirent* e = ::readdir(d)) {
            if (!is_help_dir_file(e->d_name)) continue;
            struct stat st {};
            const std::string path = dir + "/" + e->d_name;
            if (::stat(path.c_str(), &st) == 0 && same_file(st, target)) {
                found = path;
                break;
            }
        }
        ::closedir(d);
        if (!found.empty()) return found;
    }
    return "";
}

// Whether the directory `dir` is one of `dirs`.
bool is_own_dir(const std::vector<std::string>& dirs, const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return false;
    for (const std::string& own : dirs) {
        struct stat o {};
        if (::stat(own.c_str(), &o) == 0 && same_file(o, st)) return true;
    }
    return false;
}

std::string refusal(const std::string& named, const std::string& why) {
    return "will not print into " + named + ": " + why;
}

}  // namespace

PrintTargetCheck find_print_target(const std::string& name, const std::string& HPATH) {
    PrintTargetCheck check;
    PrintTarget& t = check.target;
    t.named = name;
    if (name == "-") {
        t.kind = PrintTarget::Kind::kStdout;
        t.named = t.shown = "standard output";
        return check;
    }
    if (!follow_links(resolve_path(name), t.path)) {
        check.refused = refusal(name, std::strerror(errno));
        return check;
    }
    t.shown = t.path;
    if (char* dir = ::realpath(dir_of(t.path).c_str(), nullptr)) {
        t.shown = std::string(dir) + (std::string_view(dir) == "/" ? "" : "/") + base_of(t.path);
        std::free(dir);
    }
    const std::vector<std::string> dirs = own_dirs(HPATH);
    struct stat st {};
    if (::stat(t.path.c_str(), &st) != 0) {
        // No file yet: refused when its name would be one of the own files.
        if (is_help_dir_file(base_of(t.path)) && is_own_dir(dirs, dir_of(t.path)))
            check.refused = refusal(name, "that name is kept for a file Tipsmith reads or writes");
        return check;
    }
    const std::string own = own_file_that_is(dirs, st);
    if (!own.empty()) {
        check.refused = refusal(name, "it is " + own + ", a file Tipsmith reads or writes");
    } else if (S_ISDIR(st.st_mode)) {
        check.refused = refusal(name, "it is a directory");
    } else if (S_ISREG(st.st_mode)) {
        t.exists = true;
    } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        t.kind = PrintTarget::Kind::kDirect;
    } else {
        check.refused = refusal(name, "it is neither a file, a character device nor a named pipe");
    }
    return check;
}

std::unique_ptr<PrinterSink> open_print_target(const PrintTarget& target) {
    switch (target.kind) {
        case PrintTarget::Kind::kStdout:
            return open_stdout_sink();
        case PrintTarget::Kind::kDirect:
            return open_print_device(target.path);
        case PrintTarget::Kind::kReplace:
            break;
    }
    return open_print_file_beside(target.path);
}

}  // namespace tipsmith
