#pragma once

// The INI grammar, for both of its readers: TIniFile, over the text of a file read as
// Latin-1, and the results scanner (data/results_scan), over the file's bytes. Every rule
// of how a line reads is here and nowhere else; the functions take any character type
// (char, char16_t, QChar) and are inline, so that the scanner pays nothing for sharing them.
//
// A file is lines, each ended by CR LF, LF or CR alone (the last may have none), after an
// optional UTF-8 byte-order mark. A line whose first non-blank is "[" is a section header,
// one whose first non-blank is ";" a comment; any other holding "=" after a key that is not
// all blanks is an entry. Keys and values lose their blanks at both ends; names (of sections
// and keys) match without regard to case. A duplicated key reads as its first occurrence,
// and a value reads as its first MaxValueLength characters.

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace IniGrammar {

inline constexpr int MaxValueLength = 255;
inline constexpr QByteArrayView Utf8Bom{"\xEF\xBB\xBF", 3};

// The length of the byte-order mark that starts bytes, if any: it is no part of the first line.
inline qsizetype BomLength(QByteArrayView bytes)
{
    return bytes.startsWith(Utf8Bom) ? Utf8Bom.size() : 0;
}

template <class Ch>
constexpr char32_t Code(Ch c)
{
    if constexpr (std::is_same_v<Ch, QChar>)
        return c.unicode();
    else if constexpr (sizeof(Ch) == 1)
        return static_cast<uint8_t>(c); // bytes are Latin-1
    else
        return static_cast<char32_t>(c);
}

// Space, tab to CR, and what Unicode calls space (of Latin-1: NEL and no-break space).
constexpr bool IsBlankCode(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 9 && c <= 13);
    if (c < 0x100)
        return c == 0x85 || c == 0xA0;
    return QChar::isSpace(c);
}

template <class Ch>
constexpr bool IsBlank(Ch c)
{
    return IsBlankCode(Code(c));
}

template <class Ch>
constexpr bool IsLineEnd(Ch c)
{
    return Code(c) == '\r' || Code(c) == '\n';
}

// The first CR or LF from p, or end.
template <class Ch>
const Ch *FindLineEnd(const Ch *p, const Ch *end)
{
#if defined(__SSE2__)
    if constexpr (sizeof(Ch) == 1) {
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            if (m != 0)
                return p + std::countr_zero(m);
        }
    } else if constexpr (sizeof(Ch) == 2) {
        const __m128i cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
        for (; end - p >= 8; p += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf))));
            if (m != 0)
                return p + std::countr_zero(m) / 2;
        }
    }
#endif
    while (p < end && !IsLineEnd(*p))
        ++p;
    return p;
}

// The length of the line end at p (the result of FindLineEnd): 0 at the end, 2 for CR LF.
template <class Ch>
constexpr int LineEndLength(const Ch *p, const Ch *end)
{
    if (p >= end)
        return 0;
    return Code(p[0]) == '\r' && p + 1 < end && Code(p[1]) == '\n' ? 2 : 1;
}

// The first c in [p, end), or end.
template <class Ch>
const Ch *Find(const Ch *p, const Ch *end, char c)
{
    if constexpr (sizeof(Ch) == 1) {
        const void *at = std::memchr(p, c, static_cast<size_t>(end - p));
        return at ? static_cast<const Ch *>(at) : end;
    } else {
        while (p < end && Code(*p) != static_cast<char32_t>(c))
            ++p;
        return p;
    }
}

// Offsets within one line, without its line end.
struct Span {
    int start = 0, length = 0;
};

enum class LineKind : uint8_t { Other, Comment, Section, Entry };

struct Tokens {
    LineKind kind = LineKind::Other;
    Span name;  // a section's name, or an entry's key
    Span value; // an entry's value, whole (a reader takes MaxValueLength of it)
};

template <class Ch>
constexpr Span Trim(const Ch *p, int from, int to)
{
    while (from < to && IsBlank(p[from]))
        ++from;
    while (to > from && IsBlank(p[to - 1]))
        --to;
    return {from, to - from};
}

inline QStringView Trimmed(QStringView s)
{
    const Span t = Trim(s.data(), 0, static_cast<int>(s.size()));
    return s.mid(t.start, t.length);
}

// How the line of n characters at p reads.
template <class Ch>
Tokens Tokenize(const Ch *p, int n)
{
    Tokens t;
    const Span line = Trim(p, 0, n);
    if (line.length == 0)
        return t;
    const int first = line.start, last = line.start + line.length;
    if (Code(p[first]) == '[') {
        // The name runs to the first "]", or to the line's end without one.
        const Ch *close = Find(p + first + 1, p + last, ']');
        t.kind = LineKind::Section;
        t.name = Trim(p, first + 1, static_cast<int>(close - p));
        return t;
    }
    if (Code(p[first]) == ';') {
        t.kind = LineKind::Comment;
        return t;
    }
    const int eq = static_cast<int>(Find(p + first, p + last, '=') - p);
    if (eq >= last)
        return t;
    t.name = Trim(p, first, eq);
    if (t.name.length == 0)
        return t;
    t.kind = LineKind::Entry;
    t.value = Trim(p, eq + 1, last);
    return t;
}

// Names compare case-folded, one character at a time.
inline char32_t FoldCode(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

template <class Ch>
uint32_t FoldedHash(const Ch *p, qsizetype n)
{
    uint32_t h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i)
        h = (h ^ static_cast<uint32_t>(FoldCode(Code(p[i])))) * 16777619u;
    return h;
}

template <class A, class B>
bool SameName(const A *a, qsizetype na, const B *b, qsizetype nb)
{
    if (na != nb)
        return false;
    for (qsizetype i = 0; i < na; ++i) {
        const char32_t x = Code(a[i]), y = Code(b[i]);
        if (x != y && FoldCode(x) != FoldCode(y))
            return false;
    }
    return true;
}

inline bool SameName(QStringView a, QStringView b)
{
    return SameName(a.data(), a.size(), b.data(), b.size());
}

// A name as it compares: each character case-folded.
template <class Ch>
QString FoldedName(const Ch *p, qsizetype n)
{
    QString out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = QChar(static_cast<char16_t>(FoldCode(Code(p[i]))));
    return out;
}

} // namespace IniGrammar
