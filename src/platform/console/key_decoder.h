#pragma once
// Turns the bytes a terminal sends into the console's key codes. Pure: the
// result depends only on the bytes, the table of escape sequences and whether
// the wait for more bytes has run out (a lone Esc, or Esc + a key that starts
// a sequence, is only known once no more bytes follow).
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tipsmith {

// Escape sequences and the key codes they stand for.
class KeyTable {
  public:
    // The sequences of the xterm family (xterm, tmux, screen with xterm-keys,
    // libvterm), the VT220 forms of screen and the Linux console's own ones.
    static KeyTable builtin();

    // Adds or replaces a sequence; sequences that do not start with Esc are
    // ignored (control bytes decode as themselves).
    void add(std::string_view sequence, int code);
    // The code of `sequence`, or `kMissing`.
    int find(std::string_view sequence) const;
    // Whether some sequence is longer than `bytes` and starts with it.
    bool extends(std::string_view bytes) const;
    std::size_t size() const { return map_.size(); }

    static constexpr int kMissing = -100000;

  private:
    std::map<std::string, int, std::less<>> map_;
};

struct DecodedKey {
    enum class Status { Key, NeedMore };
    Status status = Status::NeedMore;
    // The key code; 0 when the bytes are a sequence with no key of ours
    // (consumed and dropped, never reported as "no key").
    int code = 0;
    // Bytes consumed from the front.
    std::size_t length = 0;
};

// Decodes the first key in `bytes` (which must not be empty). NeedMore means
// the bytes so far are the start of a longer sequence; the caller reads on, or
// calls again with `timed_out` once the short wait for more bytes has passed
// (then the answer is always a key).
DecodedKey decode_key(std::string_view bytes, const KeyTable& table, bool timed_out);

}  // namespace tipsmith
