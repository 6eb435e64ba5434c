/*
 * Implements the shell fixture's helpers: names are taken relative to the scratch directory `dir`,
 * the title image is read from the file TIPSMITH_TITLE_IMAGE names and copied whole or in part as
 * tipsmith.bin, and TearDown closes the work areas.
 */
#include "shell_fixture.h"

#include "support/files.h"

namespace tipsmith::testing {

namespace fs = std::filesystem;

void ShellFixture::TearDown() {
    areas.close_all();
}

std::string ShellFixture::image() {
    return read_file(TIPSMITH_TITLE_IMAGE);
}

void ShellFixture::install_image(std::size_t bytes) {
    write_file("tipsmith.bin", image().substr(0, bytes));
}

void ShellFixture::write_file(const fs::path& name, const std::string& content) {
    // Parent directories are made first so that a nested name can be written.
    fs::create_directories((dir / name).parent_path());
    testing::write_file(dir / name, content);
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
