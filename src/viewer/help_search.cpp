#include "viewer/help_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "help_database/heading_rule.h"
#include "help_database/help_record.h"
#include "help_database/index_record.h"
#include "platform/tables/table.h"
#include "runtime/runtime.h"

namespace tipsmith {
namespace {

constexpr int kLineCells = 72;
// The topic name: columns 4 to 38 of the heading line.
constexpr int kNameFirst = 3;
constexpr int kNameEnd = 38;

const std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c - 'A' + 'a');
    // Capital and small letters of code page 437 that form pairs.
    const std::pair<int, int> pairs[] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
                                         {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}};
    for (auto [upper, lower] : pairs) t[upper] = static_cast<unsigned char>(lower);
    return t;
}();

// The other case of a folded byte, or the byte itself.
unsigned char other_case(unsigned char folded) {
    for (int c = 0; c < 256; ++c)
        if (c != folded && kFold[c] == folded) return static_cast<unsigned char>(c);
    return folded;
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Bytes [from, from + size) of the file; fewer when it is shorter or
// cannot be read.
std::string read_span(const std::string& path, long from, std::size_t size) {
    std::string out(size, '\0');
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    std::size_t got = 0;
    while (f.fd >= 0 && got < size) {
        const ssize_t n =
            ::pread(f.fd, out.data() + got, size - got, from + static_cast<long>(got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

// The records of the help database read at once: record r (from 1) is
// bytes [(r - 1) * length, r * length).
struct Records {
    std::string bytes;
    std::size_t length = 0;
    std::size_t text_offset = 0;
    std::size_t text_length = 0;

    long count() const { return length == 0 ? 0 : static_cast<long>(bytes.size() / length); }
    std::string_view text(long r) const {
        return std::string_view(bytes).substr((r - 1) * length + text_offset, text_length);
    }
};

// Calls `found(offset)` for every offset of `bytes` from `from` at which a
// byte equal to `first` or `first_alt` stands and, `gap` bytes further on,
// a byte equal to `last` or `last_alt`. Sixteen offsets at a time where the
// processor allows, since this runs over the whole file.
template <class Found>
void scan_pairs(std::string_view bytes, std::size_t from, unsigned char first,
                unsigned char first_alt, unsigned char last, unsigned char last_alt,
                std::size_t gap, Found&& found) {
    if (bytes.size() < gap + 1) return;
    const std::size_t end = bytes.size() - gap;  // offsets below end
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(first));
    const __m128i f2 = _mm_set1_epi8(static_cast<char>(first_alt));
    const __m128i l1 = _mm_set1_epi8(static_cast<char>(last));
    const __m128i l2 = _mm_set1_epi8(static_cast<char>(last_alt));
    for (; i + 16 <= end; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + gap));
        const __m128i m = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f1), _mm_cmpeq_epi8(a, f2)),
                                        _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, l2)));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(m));
        while (mask != 0) {
            found(i + static_cast<std::size_t>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < end; ++i) {
        const unsigned char a = p[i], b = p[i + gap];
        if ((a == first || a == first_alt) && (b == last || b == last_alt)) found(i);
    }
}

// Where each topic's lines end: the first heading (or the end of the file)
// after its heading line, found for the topics that have hits only.
class TopicEnds {
  public:
    TopicEnds(const Records& r, std::string_view HEAD_TAG) : r_(r), tag_(HEAD_TAG) {}
    long after(long heading) {
        auto [it, fresh] = ends_.try_emplace(heading, 0);
        if (fresh) {
            long rec = heading + 1;
            while (rec <= r_.count() && !is_heading(r_.text(rec), tag_)) ++rec;
            it->second = rec;
        }
        return it->second;
    }

  private:
    const Records& r_;
    std::string_view tag_;
    std::map<long, long> ends_;
};

}  // namespace

unsigned char search_fold(unsigned char c) {
    return kFold[c];
}

std::string SearchText::shown() const {
    std::string out = bytes;
    std::replace(out.begin(), out.end(), kNoForm, '?');
    return out;
}

std::size_t topics_hit(const std::vector<SearchHit>& hits) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].topic != hits[i - 1].topic) ++n;
    return n;
}

std::vector<SearchHit> find_hits(const Table& help, const TopicIndex& index,
                                 std::string_view HEAD_TAG, const SearchText& text) {
    std::vector<SearchHit> hits;
    const std::string& needle = text.bytes;
    const std::size_t m = needle.size();
    if (m == 0 || m > kLineCells || text.has_no_form()) return hits;

    const HelpFields fields(help);
    Records r;
    for (const RecordField& f : help.fields())
        r.length = std::max(r.length, static_cast<std::size_t>(f.offset + f.len));
    r.text_offset = static_cast<std::size_t>(fields.text_offset());
    r.text_length = static_cast<std::size_t>(fields.text_length());
    if (!fields.has_text() || r.text_length < 2 * m) return hits;
    r.bytes = read_span(help.path(), help.HEADER(), r.length * help.LASTREC());
    r.bytes.resize(r.bytes.size() - r.bytes.size() % r.length);

    // The topics by heading record; a record belongs to the topic with the
    // nearest heading before it, when no other heading stands between.
    std::vector<std::pair<long, int>> headings;  // heading record, topic
    for (int n = 1; n <= index.NO_TOPICS; ++n) {
        const long rec = static_cast<long>(index.ST_REC) + n;
        if (rec < 1 || rec > r.count()) break;
        const long heading = read_topic_entry(r.text(rec)).heading;
        if (heading >= 1 && heading <= r.count()) headings.emplace_back(heading, n);
    }
    std::stable_sort(headings.begin(), headings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (headings.empty()) return hits;
    TopicEnds ends(r, HEAD_TAG);

    std::string folded(m, '\0');
    for (std::size_t k = 0; k < m; ++k)
        folded[k] = static_cast<char>(kFold[static_cast<unsigned char>(needle[k])]);
    const auto first = static_cast<unsigned char>(folded.front());
    const auto last = static_cast<unsigned char>(folded.back());
    const std::size_t from = static_cast<std::size_t>(headings.front().first - 1) * r.length;
    const auto* data = reinterpret_cast<const unsigned char*>(r.bytes.data());

    scan_pairs(r.bytes, from, first, other_case(first), last, other_case(last), 2 * (m - 1),
               [&](std::size_t at) {
                   const long rec = static_cast<long>(at / r.length) + 1;
                   const std::size_t in_record = at % r.length;
                   if (in_record < r.text_offset || (in_record - r.text_offset) % 2 != 0) return;
                   const auto column = static_cast<int>((in_record - r.text_offset) / 2);
                   if (column + m > static_cast<std::size_t>(kLineCells) ||
                       in_record + 2 * m > r.text_offset + r.text_length)
                       return;
                   for (std::size_t k = 1; k + 1 < m; ++k)
                       if (kFold[data[at + 2 * k]] != static_cast<unsigned char>(folded[k])) return;
                   auto it = std::upper_bound(
                       headings.begin(), headings.end(), rec,
                       [](long v, const std::pair<long, int>& h) { return v < h.first; });
                   if (it == headings.begin()) return;
                   const long heading = std::prev(it)->first;
                   // Every topic that has this heading (a damaged index may
                   // repeat one) holds the hit.
                   auto same = std::lower_bound(
                       headings.begin(), headings.end(), heading,
                       [](const std::pair<long, int>& h, long v) { return h.first < v; });
                   const int line = static_cast<int>(rec - heading);
                   if (line == 0) {
                       if (column < kNameFirst || column + static_cast<int>(m) > kNameEnd) return;
                   } else if (rec >= ends.after(heading)) {
                       return;
                   }
                   for (; same != it; ++same) hits.push_back({same->second, line, column});
               });
    std::sort(hits.begin(), hits.end());
    return hits;
}

}  // namespace tipsmith
