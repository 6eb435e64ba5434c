#include "viewer/help_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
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

// Reads up to `size` bytes at `from` into `out`; the bytes read.
std::size_t read_at(int fd, char* out, std::size_t size, long from) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, from + static_cast<long>(got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// The file is read in runs of whole records into one buffer that stays in
// the processor's cache, rather than whole.
constexpr std::size_t kChunkBytes = 64 * 1024;

// What a candidate for a hit is: a byte equal to `first` or `first_alt`
// and, `gap` bytes further on, one equal to `last` or `last_alt`.
struct PairProbe {
    unsigned char first, first_alt, last, last_alt;
    std::size_t gap;
};

#if defined(__x86_64__)
// Thirty-two offsets at a time, on processors that have AVX2; advances `i`
// over the offsets it has looked at.
__attribute__((target("avx2"))) void avx2_candidates(const unsigned char* p, std::size_t end,
                                                     const PairProbe& q,
                                                     std::vector<std::uint32_t>& out,
                                                     std::size_t& i) {
    const __m256i f1 = _mm256_set1_epi8(static_cast<char>(q.first));
    const __m256i f2 = _mm256_set1_epi8(static_cast<char>(q.first_alt));
    const __m256i l1 = _mm256_set1_epi8(static_cast<char>(q.last));
    const __m256i l2 = _mm256_set1_epi8(static_cast<char>(q.last_alt));
    for (; i + 32 <= end; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + q.gap));
        const __m256i m =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, f1), _mm256_cmpeq_epi8(a, f2)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(b, l1), _mm256_cmpeq_epi8(b, l2)));
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
        while (mask != 0) {
            out.push_back(static_cast<std::uint32_t>(i) + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
}
#endif

// The candidates among the offsets of `bytes`, appended to `out` in order.
// This runs over the whole file, so it looks at many offsets at a time
// where the processor allows.
void pair_candidates(std::string_view bytes, const PairProbe& q, std::vector<std::uint32_t>& out) {
    if (bytes.size() < q.gap + 1) return;
    const std::size_t end = bytes.size() - q.gap;  // offsets below end
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) avx2_candidates(p, end, q, out, i);
#endif
#if defined(__SSE2__)
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(q.first));
    const __m128i f2 = _mm_set1_epi8(static_cast<char>(q.first_alt));
    const __m128i l1 = _mm_set1_epi8(static_cast<char>(q.last));
    const __m128i l2 = _mm_set1_epi8(static_cast<char>(q.last_alt));
    for (; i + 16 <= end; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + q.gap));
        const __m128i m = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f1), _mm_cmpeq_epi8(a, f2)),
                                        _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, l2)));
        auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(m));
        while (mask != 0) {
            out.push_back(static_cast<std::uint32_t>(i) + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < end; ++i) {
        const unsigned char a = p[i], b = p[i + q.gap];
        if ((a == q.first || a == q.first_alt) && (b == q.last || b == q.last_alt))
            out.push_back(static_cast<std::uint32_t>(i));
    }
}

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
    std::size_t length = 0;  // of a record
    for (const RecordField& f : help.fields())
        length = std::max(length, static_cast<std::size_t>(f.offset + f.len));
    const auto text_offset = static_cast<std::size_t>(fields.text_offset());
    const auto text_length = static_cast<std::size_t>(fields.text_length());
    if (!fields.has_text() || text_length < 2 * m) return hits;
    const long count = help.LASTREC();
    const Fd file{::open(help.path().c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return hits;
    auto record_at = [&](long rec) {
        return help.HEADER() + (rec - 1) * static_cast<long>(length);
    };

    // The topics by heading record, from their entries; a line belongs to
    // the topic with the nearest heading before it, when no other heading
    // stands between.
    std::vector<std::pair<long, int>> headings;  // heading record, topic
    {
        const long first = std::max(1L, static_cast<long>(index.ST_REC) + 1);
        const long last = std::min(count, static_cast<long>(index.ST_REC) + index.NO_TOPICS);
        const std::size_t size = static_cast<std::size_t>(std::max(0L, last - first + 1)) * length;
        const auto entries = std::make_unique_for_overwrite<char[]>(size);
        const std::size_t got = read_at(file.fd, entries.get(), size, record_at(first));
        for (std::size_t at = 0; at + length <= got; at += length) {
            const std::string_view entry(entries.get() + at + text_offset, text_length);
            const long heading = index_number(entry, 36, 4);
            const int topic = static_cast<int>(first - index.ST_REC + at / length);
            if (heading >= 1 && heading <= count) headings.emplace_back(heading, topic);
        }
    }
    std::stable_sort(headings.begin(), headings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (headings.empty()) return hits;

    std::string folded(m, '\0');
    for (std::size_t k = 0; k < m; ++k)
        folded[k] = static_cast<char>(kFold[static_cast<unsigned char>(needle[k])]);
    const auto first = static_cast<unsigned char>(folded.front());
    const auto last = static_cast<unsigned char>(folded.back());

    const std::size_t chunk_records = std::max<std::size_t>(1, kChunkBytes / length);
    const auto chunk = std::make_unique_for_overwrite<char[]>(chunk_records * length);
    std::vector<long> tagged;  // records that begin with the heading tag, read so far
    const PairProbe probe{first, other_case(first), last, other_case(last), 2 * (m - 1)};
    std::vector<std::uint32_t> candidates;
    // The candidate at byte `at` of the records read from record `from`:
    // a hit when the whole text stands there, in a line of a topic.
    auto take = [&](long from, const unsigned char* data, std::size_t at) {
        const long rec = from + static_cast<long>(at / length);
        const std::size_t in_record = at % length;
        if (in_record < text_offset || (in_record - text_offset) % 2 != 0) return;
        const auto column = static_cast<int>((in_record - text_offset) / 2);
        if (column + m > static_cast<std::size_t>(kLineCells) ||
            in_record + 2 * m > text_offset + text_length)
            return;
        for (std::size_t k = 1; k + 1 < m; ++k)
            if (kFold[data[at + 2 * k]] != static_cast<unsigned char>(folded[k])) return;
        const auto it =
            std::upper_bound(headings.begin(), headings.end(), rec,
                             [](long v, const std::pair<long, int>& h) { return v < h.first; });
        if (it == headings.begin()) return;
        const long heading = std::prev(it)->first;
        const int line = static_cast<int>(rec - heading);
        if (line == 0) {
            if (column < kNameFirst || column + static_cast<int>(m) > kNameEnd) return;
        } else {
            const auto tag = std::upper_bound(tagged.begin(), tagged.end(), heading);
            if (tag != tagged.end() && *tag <= rec) return;
        }
        // Every topic that has this heading (a damaged index
        // may repeat one) holds the hit.
        auto same =
            std::lower_bound(headings.begin(), headings.end(), heading,
                             [](const std::pair<long, int>& h, long v) { return h.first < v; });
        for (; same != it; ++same) hits.push_back({same->second, line, column});
    };
    for (long from = headings.front().first; from <= count;) {
        const std::size_t want =
            std::min<std::size_t>(chunk_records, static_cast<std::size_t>(count - from + 1));
        const std::size_t got =
            read_at(file.fd, chunk.get(), want * length, record_at(from)) / length;
        if (got == 0) break;
        const std::string_view bytes(chunk.get(), got * length);
        for (std::size_t k = 0; k < got; ++k)
            // Every heading tag begins with "#": most records end there.
            if (bytes[k * length + text_offset] == '#' &&
                is_heading(bytes.substr(k * length + text_offset, text_length), HEAD_TAG))
                tagged.push_back(from + static_cast<long>(k));
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        candidates.clear();
        pair_candidates(bytes, probe, candidates);
        for (const std::size_t at : candidates) take(from, data, at);
        from += static_cast<long>(got);
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

}  // namespace tipsmith
