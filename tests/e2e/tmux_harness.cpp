/*
 * Runs a program in a detached tmux session with its own temporary directory, which holds a
 * private server socket, a config file and the files the sh wrapper writes. Every tmux command
 * goes through run(), which starts tmux directly, without tmux's TMUX variables in its
 * environment, and returns its combined output and exit status. Waits poll a capture or a file
 * every 20 ms until a deadline. The exit status, signal and terminal restoration come from the
 * wrapper's files, and the status file arrives last by rename, so once it exists the others are
 * complete. shown_cells splits a row captured with escapes into characters and the colours in
 * force.
 */
#include "tmux_harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// The process environment, copied by run() without the tmux variables.
extern char** environ;

namespace tipsmith::e2e {
namespace {

// status is the child's exit code, or -1 when it could not be started or did not exit normally;
// out holds stdout and stderr together, in the order they were read.
struct RunResult {
    int status = -1;
    std::string out;
};

// Runs a program without a shell and collects stdout and stderr.
RunResult run(const std::vector<std::string>& argv) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of the child; the dup2 copies on 1 and 2 do not carry the
    // flag, so only stdout and stderr stay open there.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A test run from inside tmux must not talk to that tmux.
    std::vector<std::string> env_store;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMUX=", 5) != 0 && std::strncmp(*e, "TMUX_PANE=", 10) != 0)
            env_store.emplace_back(*e);
    std::vector<char*> env;
    for (auto& e : env_store) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid;
    // posix_spawnp searches PATH for args[0] and returns an errno value rather than setting errno.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    RunResult result;
    if (rc != 0) {
        ::close(fds[0]);
        result.out = std::string("cannot run ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    char buf[4096];
    // Reads to end of file before waiting, so a child with a lot of output never blocks on a full
    // pipe.
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// $1 is the session's directory, the rest the program and its arguments.
// The status file appears last, when everything is recorded; a dead pane
// would lose tmux's record of the terminal modes, so the pane stays.
constexpr const char* kWrapper =
    "d=\"$1\"; shift; stty -g > \"$d/stty.before\" 2>/dev/null; \"$@\"; s=$?; "
    "stty -g > \"$d/stty.after\" 2>/dev/null; echo $s > \"$d/status.new\"; "
    "mv \"$d/status.new\" \"$d/status\"; exec sleep 3600";

// nullopt only when the file cannot be opened; otherwise the whole contents, trailing newline
// included.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <typename Pred>
bool poll_until(Pred pred, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// strtol skips leading blanks and stops at the first non-digit, so "0\n" gives 0; text with no
// digits gives nullopt.
std::optional<int> to_int(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str()) return std::nullopt;
    return static_cast<int>(v);
}

std::string trim_newline(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

// A failed spawn leaves status at -1, so a missing tmux gives false.
bool TmuxSession::available() {
    return run({"tmux", "-V"}).status == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, TmuxOptions options) {
    if (argv.empty()) throw std::invalid_argument("TmuxSession: no program");
    // mkdtemp rewrites the XXXXXX in place, which is why the template is a writable array.
    char tmpl[] = "/tmp/ts-e2e-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("TmuxSession: mkdtemp failed");
    dir_ = tmpl;
    // A socket in the session's own directory gives a tmux server used by nothing else.
    socket_ = dir_ + "/tmux.sock";
    // No status line: the pane is the whole window. (tmux 3.3a crashes on
    // "window-size manual" here; resize-window sets it for the window.)
    const std::string conf = dir_ + "/tmux.conf";
    // With the status line off the pane has every row of the window, so row numbers are screen
    // rows.
    std::ofstream(conf) << "set -g status off\n"
                           "set -g history-limit 100\n";
    std::vector<std::string> cmd = {"tmux",
                                    "-S",
                                    socket_,
                                    "-f",
                                    conf,
                                    "new-session",
                                    "-d",
                                    "-s",
                                    target_,
                                    "-x",
                                    std::to_string(options.width),
                                    "-y",
                                    std::to_string(options.height)};
    if (!options.cwd.empty()) cmd.insert(cmd.end(), {"-c", options.cwd});
    // tmux gives the pane its own TERM; env puts ours back.
    cmd.insert(cmd.end(), {"env", "TERM=" + options.term});
    cmd.insert(cmd.end(), options.env.begin(), options.env.end());
    // "sh" becomes $0 and dir_ becomes $1 of the wrapper; after its shift, argv is "$@".
    cmd.insert(cmd.end(), {"sh", "-c", kWrapper, "sh", dir_});
    cmd.insert(cmd.end(), argv.begin(), argv.end());
    RunResult r = run(cmd);
    // A failed start leaves no directory behind; the message carries tmux's own output.
    if (r.status != 0) {
        std::filesystem::remove_all(dir_);
        throw std::runtime_error("tmux new-session failed: " + r.out);
    }
}

TmuxSession::~TmuxSession() {
    // Ending the server ends the program and the wrapper's sleep with it.
    run({"tmux", "-S", socket_, "kill-server"});
    std::error_code ec;
    // The error_code form keeps the destructor from throwing.
    std::filesystem::remove_all(dir_, ec);
}

// The exit status is dropped; callers get only the output.
std::string TmuxSession::tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {"tmux", "-S", socket_});
    return run(args).out;
}

void TmuxSession::send_keys(std::initializer_list<std::string> keys) {
    send_keys(std::vector<std::string>(keys));
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", target_};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::send_text(const std::string& text) {
    // -l makes tmux send the text as characters instead of reading key names.
    tmux({"send-keys", "-t", target_, "-l", text});
}

// In pieces: a tmux command travels to the server in one message of at
// most 16 kB.
void TmuxSession::send_bytes(const std::string& bytes) {
    // 2000 bytes become 2000 two-character arguments, well under the message limit.
    constexpr std::size_t kPiece = 2000;
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t from = 0; from < bytes.size(); from += kPiece) {
        std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
        for (std::size_t i = from; i < bytes.size() && i < from + kPiece; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // High nibble, then low nibble: 0xC3 becomes "c3", ESC becomes "1b".
            args.push_back({kHex[b >> 4], kHex[b & 15]});
        }
        tmux(args);
    }
}

std::string TmuxSession::capture(bool escapes) const {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", target_};
    if (escapes) args.push_back("-e");
    return tmux(args);
}

// A final newline adds no empty row, while empty lines inside stay: "a\n\nb\n" gives {"a", "",
// "b"}.
std::vector<std::string> TmuxSession::rows() const {
    std::vector<std::string> out;
    std::string text = capture();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

std::string TmuxSession::capture_row(int row, bool escapes) const {
    std::string r = std::to_string(row);
    // -S and -E equal to the same number select that single visible row, 0 being the top.
    std::vector<std::string> args = {"capture-pane", "-p", "-t", target_, "-S", r, "-E", r};
    if (escapes) args.push_back("-e");
    return trim_newline(tmux(args));
}

bool TmuxSession::wait_for_text(const std::string& text, int timeout_ms) const {
    return poll_until([&] { return capture().find(text) != std::string::npos; }, timeout_ms);
}

bool TmuxSession::wait_for_row(int row, const std::string& text, int timeout_ms) const {
    return poll_until([&] { return capture_row(row).find(text) != std::string::npos; }, timeout_ms);
}

// Also true at once when the text was never on the row.
bool TmuxSession::wait_gone(int row, const std::string& text, int timeout_ms) const {
    return poll_until([&] { return capture_row(row).find(text) == std::string::npos; }, timeout_ms);
}

bool TmuxSession::wait_exit(int timeout_ms) const {
    // The status file exists only after the wrapper's rename, so stty.after is already written.
    return poll_until([&] { return std::filesystem::exists(dir_ + "/status"); }, timeout_ms);
}

// The shell reports a program ended by signal n as status 128 + n.
std::optional<int> TmuxSession::exit_status() const {
    auto s = read_file(dir_ + "/status");
    auto v = s ? to_int(*s) : std::nullopt;
    // Exactly 128 still counts as an exit status; only values above it go to exit_signal.
    return v && *v <= 128 ? v : std::nullopt;
}

std::optional<int> TmuxSession::exit_signal() const {
    auto s = read_file(dir_ + "/status");
    auto v = s ? to_int(*s) : std::nullopt;
    // A status of 137 gives signal 9.
    return v && *v > 128 ? std::optional<int>(*v - 128) : std::nullopt;
}

std::optional<bool> TmuxSession::tty_restored() const {
    // Also nullopt when stty could not record a setting, which leaves a file empty or missing;
    // otherwise a byte-for-byte comparison.
    if (!std::filesystem::exists(dir_ + "/status")) return std::nullopt;
    auto before = read_file(dir_ + "/stty.before"), after = read_file(dir_ + "/stty.after");
    if (!before || !after || before->empty()) return std::nullopt;
    return *before == *after;
}

int TmuxSession::program_pid() const {
    // The pane runs the wrapper shell; the program is its only child.
    std::string shell = trim_newline(display("#{pane_pid}"));
    // The Linux children file lists child ids separated by spaces, and to_int takes the first.
    // Once the wrapper has run exec sleep, that process has no children and the result is 0.
    auto children = read_file("/proc/" + shell + "/task/" + shell + "/children");
    if (!children) return 0;
    return to_int(*children).value_or(0);
}

std::string TmuxSession::display(const std::string& format) const {
    return tmux({"display-message", "-p", "-t", target_, format});
}

void TmuxSession::resize(int width, int height) {
    // With the status line off, the pane takes the window's new size.
    tmux({"resize-window", "-t", target_, "-x", std::to_string(width), "-y",
          std::to_string(height)});
}

// Bytes outside SGR sequences are grouped into UTF-8 characters, one cell each. An ESC [ with no
// later 'm' ends the row, and the cells found so far are returned.
std::vector<ShownCell> shown_cells(const std::string& row) {
    std::vector<ShownCell> cells;
    SgrColour now;
    for (std::size_t i = 0; i < row.size();) {
        if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
            const std::size_t end = row.find('m', i);
            if (end == std::string::npos) break;
            std::vector<int> params;
            const std::string p = row.substr(i + 2, end - i - 2);
            // Using <= makes an empty list yield {0}, a reset, and an empty field count as 0:
            // "1;;31" gives {1, 0, 31}.
            for (std::size_t a = 0; a <= p.size();) {
                std::size_t b = p.find(';', a);
                if (b == std::string::npos) b = p.size();
                params.push_back(b > a ? std::atoi(p.substr(a, b - a).c_str()) : 0);
                a = b + 1;
            }
            for (std::size_t k = 0; k < params.size(); ++k) {
                const int v = params[k];
                if (v == 0) {
                    now = SgrColour{};
                } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) {
                    now.fg = v;
                } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) {
                    now.bg = v;
                } else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                    (v == 38 ? now.fg : now.bg) = 1000 + params[k + 2];
                    k += 2;
                }
            }
            i = end + 1;
            continue;
        }
        // A character is its lead byte and the continuation bytes after it.
        std::size_t len = 1;
        // Continuation bytes have the form 10xxxxxx: "ö" is C3 B6, one cell of two bytes.
        while (i + len < row.size() && (static_cast<unsigned char>(row[i + len]) & 0xC0) == 0x80)
            ++len;
        cells.push_back({row.substr(i, len), now});
        i += len;
    }
    return cells;
}

::testing::AssertionResult play(TmuxSession& s, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (!step.typed.empty()) s.send_text(step.typed);
        if (!step.keys.empty()) s.send_keys(step.keys);
        if (step.text.empty()) continue;
        const bool anywhere = step.row == Step::kAnyRow;
        const bool gone = step.until == Until::kGone;
        // kGone is checked before the row, so it always uses the single-row wait.
        const bool met = gone       ? s.wait_gone(step.row, step.text)
                         : anywhere ? s.wait_for_text(step.text)
                                    : s.wait_for_row(step.row, step.text);
        if (met) continue;
        // Steps are numbered from 1 in the message; the screen is captured at failure time.
        auto failure = ::testing::AssertionFailure() << "step " << i + 1 << " of " << steps.size();
        if (!step.typed.empty()) failure << ", typed \"" << step.typed << "\"";
        failure << ", keys {";
        for (std::size_t k = 0; k < step.keys.size(); ++k)
            failure << (k ? " " : "") << step.keys[k];
        failure << "}: \"" << step.text << "\" " << (gone ? "still" : "not") << " on ";
        if (anywhere)
            failure << "the screen";
        else
            failure << "row " << step.row;
        return failure << "; the screen:\n" << s.capture();
    }
    return ::testing::AssertionSuccess();
}

std::vector<ShownCell> seen_cells(const std::string& row) {
    std::vector<ShownCell> cells = shown_cells(row);
    for (ShownCell& c : cells)
        if (c.ch == " ") c.colour.fg = 0;
    return cells;
}

std::vector<std::vector<ShownCell>> screen_cells(const TmuxSession& s) {
    std::vector<std::vector<ShownCell>> out;
    // Each of the 25 rows is a separate capture with escapes, so the rows can come from slightly
    // different moments.
    for (int r = 0; r < 25; ++r) out.push_back(seen_cells(s.capture_row(r, true)));
    return out;
}

}  // namespace tipsmith::e2e
