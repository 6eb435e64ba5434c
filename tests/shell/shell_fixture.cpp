#include "shell_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace tipsmith::testing {

namespace fs = std::filesystem;

void ShellFixture::SetUp() {
    static std::atomic<int> serial{0};
    old_cwd_ = fs::current_path();
    dir = fs::temp_directory_path() /
          ("tipsmith_shell_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(dir);
    fs::current_path(dir);
}

void ShellFixture::TearDown() {
    areas.close_all();
    fs::current_path(old_cwd_);
    fs::remove_all(dir);
}

std::string ShellFixture::image() {
    std::ifstream in(TIPSMITH_TITLE_IMAGE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ShellFixture::install_image(std::size_t bytes) {
    write_file("tipsmith.bin", image().substr(0, bytes));
}

void ShellFixture::write_file(const fs::path& name, const std::string& content) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << content;
}

bool ShellFixture::exists(const fs::path& name) const {
    return fs::exists(dir / name);
}

void ShellFixture::make_empty_help_database() {
    areas.create("HELP.DAT", {{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}});
    areas.close();
}

std::vector<int> attrs(const Screen& s, int r, int c, int len) {
    std::vector<int> out;
    for (int i = c; i < c + len; ++i) out.push_back(s.at(r, i).attr);
    return out;
}

}  // namespace tipsmith::testing
