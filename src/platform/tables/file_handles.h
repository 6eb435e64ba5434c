#pragma once
// Byte-level files reached by small integer handles, as the system's low-level
// file functions use them. The handle table closes whatever is left open when
// the program ends.
#include <string>
#include <string_view>

namespace tipsmith {

constexpr int kFoReadWrite = 2;         // FOPEN mode: read and write
constexpr int kFoReadWriteShared = 66;  // FOPEN mode: read and write, others may too

// A handle, or -1 (FERROR() then holds the errno). Names are resolved.
// Mode 0 opens for reading only.
int FOPEN(std::string_view name, int mode = 0);
// Creates or truncates the file; a handle or -1.
int FCREATE(std::string_view name);
// Moves to `offset` from origin 0 (start), 1 (current) or 2 (end); gives the
// new offset, or -1.
long FSEEK(int handle, long offset, int origin = 0);
// Writes the bytes (the first `count` of them); gives the number written,
// which is less than asked when the disk is full or the handle is bad.
long FWRITE(int handle, std::string_view text);
long FWRITE(int handle, std::string_view text, long count);
// Reads up to `count` bytes; "" at the end or on error.
std::string FREADSTR(int handle, long count);
// Closes the handle; false when it was not open or the close failed.
bool FCLOSE(int handle);
// The errno of the last failed low-level file call, 0 after a success.
int FERROR();

}  // namespace tipsmith
