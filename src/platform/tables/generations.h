#pragma once
// Kept generations of a replaced file: `<name as on disk>.~N~` in the file's
// directory, N rising from 1 (the newest the highest), the newest
// kGenerationsKept kept and the older ones dropped. Numbers only rise: the
// next one is the highest present + 1, so a generation left by an
// interrupted step never takes the place of a newer one, and existing ones
// are never renumbered (`ls` shows them beside their file).
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith::tables {

inline constexpr int kGenerationsKept = 3;

// Keeps the file's current content as its next generation, for a caller
// that is about to put a new file in its place by a rename (the old file
// lives on under the generation's name: one hard link, or one copy where
// links are impossible). Returns the generation's path; "" when the file
// does not exist. Throws SystemError with the reason when it cannot (a
// read-only folder, a full disk), before anything changed.
std::string keep_generation(const std::string& path);
// The same for a caller that goes on to change the file in place: the
// generation is always a copy of its own.
std::string keep_generation_copy(const std::string& path);

// Whether `name` (a file name, no directory) is a generation of a file named
// `base`: base + ".~" + a number + "~", any case of `base`.
bool is_generation_name(std::string_view name, std::string_view base);
// What a step says of the generation `kept` it made: "Kept the previous
// HELP.DAT as HELP.DAT.~3~" (names without their folder); "" for none.
std::string kept_note(const std::string& kept);
// The paths of the generations of `path` now present, oldest first.
std::vector<std::string> generations_of(const std::string& path);

}  // namespace tipsmith::tables
