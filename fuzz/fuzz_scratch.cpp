/*
 * Keeps one scratch directory per process, made under TMPDIR (else /tmp) on first use and removed
 * at exit; fresh_scratch empties it per input, InScratch makes it current for a scope.
 */
#include "fuzz_scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tipsmith::fuzz {

namespace fs = std::filesystem;

namespace {

std::string make_scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tipsmith_fuzz_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    // The atexit lambda cannot capture, so the path to remove lives in a static; scratch_path's
    // static ensures this runs once.
    static const std::string made = pattern;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(made, ec);
    });
    return pattern + "/";
}

const std::string& scratch_path() {
    static const std::string dir = make_scratch();
    return dir;
}

}  // namespace

const std::string& fresh_scratch() {
    const std::string& dir = scratch_path();
    // Empties the directory rather than removing it, so the returned path stays valid.
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    return dir;
}

InScratch::InScratch() : old_(fs::current_path()) {
    fs::current_path(scratch_path());
}

InScratch::~InScratch() {
    fs::current_path(old_);
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string_view take(std::string_view& input, std::size_t n) {
    // substr clamps n, so taking 8 from 5 bytes returns all 5 and leaves input empty.
    std::string_view head = input.substr(0, n);
    input.remove_prefix(head.size());
    return head;
}

}  // namespace tipsmith::fuzz
