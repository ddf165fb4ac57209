/*
 * Holds an ini file in memory as sections of lines and writes it back with the untouched lines as
 * they were. The first access loads the file. Lines refer by offset to the loaded text or, once
 * written, to strings in owned_, and each section has a hash table from key to line. Changes only
 * set modified_; UpdateFile joins the lines and writes the file. Lookups use the first section and
 * the first key of a name, while the methods that list or replace a section's lines deal with each
 * section of that name.
 */
#include "base/IniFile.h"

#include "base/Convert.h"
#include "base/Exception.h"

#include <QFile>
#include <QFileInfo>

using namespace IniGrammar;

namespace {

uint32_t HashOf(QStringView s)
{
    return FoldedHash(s.data(), s.size());
}

} // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

// The bytes are left empty unless the outcome is Read, so a caller can load them without looking
// at the outcome.
ReadOutcome ReadWholeFile(const QString &fileName, QByteArray &bytes)
{
    bytes.clear();
    const QFileInfo info(fileName);
    // A link whose target is gone does not exist for QFileInfo but is still a link: it counts as
    // Failed, not as Missing, and so is not taken for a file yet to be created.
    if (!info.exists() && !info.isSymLink())
        return ReadOutcome::Missing;
    // Only a regular file of a sane size: a FIFO would block the open, a device or a link
    // to one would never end.
    if (!info.isFile() || info.size() > MaxReadableFileSize)
        return ReadOutcome::Failed;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return ReadOutcome::Failed;
    // The size it has now, and more if it grows meanwhile, up to one byte beyond the limit
    // (read(max) would allocate the whole limit every time).
    const qint64 asked = std::min<qint64>(file.size(), MaxReadableFileSize) + 1;
    // The one byte more shows whether the file goes on: for a file of 100 bytes 101 are asked, and
    // getting 100 means the end was reached.
    bytes = file.read(asked);
    // A read of a file goes on to its end or the size asked: a shorter one found the end
    // (no second read and buffer for it).
    while (bytes.size() >= asked && bytes.size() <= MaxReadableFileSize && file.error() == QFileDevice::NoError) {
        // Never asks for more than one byte beyond the limit, which is enough for the test below
        // to see that the file is too big.
        const QByteArray more = file.read(std::min<qint64>(65536, MaxReadableFileSize + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > MaxReadableFileSize || file.error() != QFileDevice::NoError) {
        bytes.clear();
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

void TIniFile::EnsureLoaded()
{
    if (loaded_)
        return;
    loaded_ = true;
    QByteArray bytes;
    // A failed read leaves an empty table that can be read as usual, but the flag makes UpdateFile
    // refuse to write it. A missing file is no failure: it starts empty and may be created.
    readFailed_ = ReadWholeFile(fileName_, bytes) == ReadOutcome::Failed;
    LoadFromBytes(bytes);
}

bool TIniFile::ReadFailed()
{
    EnsureLoaded();
    return readFailed_;
}

// A negative owner means the loaded text, any other is an index into owned_. With indexes and
// offsets instead of pointers, a line stays valid when those strings move.
QStringView TIniFile::Raw(const Line &line) const
{
    const QString &base = line.owner < 0 ? text_ : owned_[static_cast<size_t>(line.owner)];
    return QStringView(base).mid(line.start, line.length);
}

TIniFile::Line TIniFile::MakeLine(int owner, int start, int length, const Tokens &tokens) const
{
    Line line;
    line.owner = owner;
    line.start = start;
    line.length = length;
    // Blank lines, comments and headers get no key; elsewhere a keyLength above 0 is what marks an
    // entry.
    if (tokens.kind != LineKind::Entry)
        return line;
    line.keyStart = tokens.name.start;
    line.keyLength = tokens.name.length;
    line.valueStart = tokens.value.start;
    line.valueLength = tokens.value.length;
    // Comes last, since Key reads the offsets set above.
    line.hash = HashOf(Key(line));
    return line;
}

TIniFile::Line TIniFile::MakeLine(int owner, int start, int length) const
{
    Line line{owner, start, length};
    const QStringView raw = Raw(line);
    return MakeLine(owner, start, length, Tokenize(raw.data(), length));
}

// Drops whatever was held before. The first section has no header and is there even for an empty
// file, so a line always has a section to go to.
void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    loaded_ = true;
    owned_.clear();
    sections_.clear();
    sections_.emplace_back(); // lines before the first section
    // A UTF-8 byte-order mark (from a text editor) is no part of the first line; it is
    // written back in front of the file.
    const qsizetype bom = BomLength(bytes);
    bom_ = bom > 0;
    // Latin-1 turns each byte into one character, so bytes of any encoding come back unchanged in
    // ToBytes.
    text_ = QString::fromLatin1(QByteArrayView(bytes).sliced(bom));
    const QChar *const p = text_.constData();
    const QChar *const end = p + text_.size();
    firstEnd_ = LineEnd::CrLf;
    bool seenEnd = false;
    for (const QChar *at = p; at < end;) {
        // Each line keeps its own line end.
        const QChar *stop = FindLineEnd(at, end);
        const int endLength = LineEndLength(stop, end);
        const LineEnd lineEnd = endLength == 0 ? LineEnd::None
                                : endLength == 2 ? LineEnd::CrLf
                                : *stop == QLatin1Char('\n') ? LineEnd::Lf
                                                             : LineEnd::Cr;
        // The first line end found stands for the whole file when a new line needs one; a file
        // without any keeps CrLf.
        if (!seenEnd && lineEnd != LineEnd::None) {
            seenEnd = true;
            firstEnd_ = lineEnd;
        }
        const int lineStart = static_cast<int>(at - p), length = static_cast<int>(stop - at);
        const Tokens tokens = Tokenize(at, length);
        at = stop + endLength;
        if (tokens.kind == LineKind::Section) {
            Section section;
            section.hasHeader = true;
            section.header = Line{-1, lineStart, length};
            section.header.end = lineEnd;
            // The name is a copy for lookups, while the header line keeps its original spelling
            // for writing back.
            section.name = QString(p + lineStart + tokens.name.start, tokens.name.length);
            sections_.push_back(std::move(section));
            continue;
        }
        sections_.back().lines.push_back(MakeLine(-1, lineStart, length, tokens));
        sections_.back().lines.back().end = lineEnd;
    }
    for (Section &section : sections_)
        RebuildIndex(section);
}

TIniFile::Line TIniFile::OwnedLine(QString text, LineEnd end)
{
    owned_.push_back(std::move(text));
    // The text has to be in owned_ already, because MakeLine reads it from there.
    Line line = MakeLine(static_cast<int>(owned_.size()) - 1, 0, static_cast<int>(owned_.back().size()));
    line.end = end;
    return line;
}

// Only builds the section: the caller puts it into sections_ and has already made sure that the
// name holds no line break.
TIniFile::Section TIniFile::NewSection(const QString &name)
{
    Section fresh;
    fresh.name = name;
    fresh.hasHeader = true;
    owned_.push_back(QLatin1Char('[') + name + QLatin1Char(']'));
    fresh.header = Line{static_cast<int>(owned_.size()) - 1, 0, static_cast<int>(owned_.back().size())};
    RebuildIndex(fresh);
    return fresh;
}

void TIniFile::FailWrite() const
{
    throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), QFileInfo(fileName_).absoluteFilePath()));
}

void TIniFile::RebuildIndex(Section &s)
{
    int entries = 0;
    for (const Line &line : s.lines)
        entries += line.keyLength > 0;
    // A power of two, so that a mask can stand for the remainder, and at least twice the entries,
    // so that free slots remain to end a search. Four entries get 8 slots, five get 16.
    size_t size = 8;
    while (size < static_cast<size_t>(entries) * 2)
        size *= 2;
    s.keySlots.assign(size, -1);
    // IndexLine counts up again from 0. With the size chosen above its own growth test cannot
    // succeed here, so the two do not call each other endlessly.
    s.entries = 0;
    for (int i = 0; i < static_cast<int>(s.lines.size()); ++i)
        if (s.lines[static_cast<size_t>(i)].keyLength > 0)
            IndexLine(s, i);
}

int TIniFile::FindLine(Section &s, QStringView key) const
{
    if (s.keySlots.empty())
        return -1;
    const size_t mask = s.keySlots.size() - 1;
    const uint32_t hash = HashOf(key);
    // Starts at the hash's slot and goes on to the next, round the end, until the key or a free
    // slot turns up. This finds a key only if names that SameName holds equal also have equal
    // hashes.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const int i = s.keySlots[at];
        if (i < 0)
            return -1;
        const Line &line = s.lines[static_cast<size_t>(i)];
        // The hash is compared first, which spares most comparisons of names.
        if (line.hash == hash && SameName(Key(line), key))
            return i;
    }
}

// The line must already stand in s.lines with its key and hash set.
void TIniFile::IndexLine(Section &s, int lineIndex)
{
    // Keeps at least half of the slots free: a table of 8 takes four keys, and the fifth (10 > 8)
    // makes it grow.
    if (static_cast<size_t>(s.entries + 1) * 2 > s.keySlots.size()) {
        RebuildIndex(s); // grows the table and indexes every line, this one included
        return;
    }
    Line &added = s.lines[static_cast<size_t>(lineIndex)];
    const QStringView key = Key(added);
    const size_t mask = s.keySlots.size() - 1;
    for (size_t at = added.hash & mask;; at = (at + 1) & mask) {
        const int i = s.keySlots[at];
        if (i < 0) {
            s.keySlots[at] = lineIndex;
            s.lines[static_cast<size_t>(lineIndex)].first = lineIndex;
            ++s.entries;
            return;
        }
        const Line &other = s.lines[static_cast<size_t>(i)];
        if (other.hash == added.hash && SameName(Key(other), key)) {
            added.first = i; // the first occurrence stays
            return;
        }
    }
}

// Loads the file if need be and returns the first match, or null. Lines before the first header
// are never found. The pointer holds only until sections_ changes.
TIniFile::Section *TIniFile::FindSection(QStringView name)
{
    EnsureLoaded();
    const QStringView wanted = Trimmed(name);
    for (Section &s : sections_)
        if (s.hasHeader && SameName(s.name, wanted))
            return &s;
    return nullptr;
}

const TIniFile::Line *TIniFile::FindEntry(const QString &section, const QString &key)
{
    Section *s = FindSection(section);
    if (!s)
        return nullptr;
    const int i = FindLine(*s, Trimmed(key));
    return i < 0 ? nullptr : &s->lines[static_cast<size_t>(i)];
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback)
{
    const Line *line = FindEntry(section, key);
    if (!line)
        return fallback;
    // Cut to MaxValueLength here and in ReadInteger, while ReadSectionEntries and ReadSectionLines
    // give the value uncut.
    return Value(*line).left(MaxValueLength).toString();
}

int32_t TIniFile::ReadInteger(const QString &section, const QString &key, int32_t fallback)
{
    const Line *line = FindEntry(section, key);
    if (!line)
        return fallback;
    return IntegerOf(Value(*line).left(MaxValueLength), fallback);
}

int32_t TIniFile::IntegerOf(QStringView text, int32_t fallback)
{
    if (text.isEmpty())
        return fallback;
    // "0x" reads as hexadecimal, anything else as decimal: the conversion's other forms
    // ("$1F", "-0x5") are no integers here.
    const bool hex = text.size() > 2 && text[0] == QLatin1Char('0') && FoldCode(text[1].unicode()) == U'x';
    // "0x" alone is too short to count as hexadecimal, and its x sends it to the fallback here.
    if (!hex && (text.contains(QLatin1Char('$')) || text.contains(QLatin1Char('x'), Qt::CaseInsensitive)))
        return fallback;
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

// Appends to the list without clearing it, a repeated key once for each line. Only the first
// section of that name is read.
void TIniFile::ReadSection(const QString &section, QStringList &keys)
{
    const Section *s = FindSection(section);
    if (!s)
        return;
    for (const Line &line : s->lines)
        if (line.keyLength > 0)
            keys.append(Key(line).toString());
}

// Gathers the entries of every section with that name, in file order and with repeated keys.
std::vector<std::pair<QString, QString>> TIniFile::ReadSectionEntries(const QString &section)
{
    std::vector<std::pair<QString, QString>> entries;
    EnsureLoaded();
    const QStringView wanted = Trimmed(section);
    for (const Section &s : sections_)
        if (s.hasHeader && SameName(s.name, wanted))
            for (const Line &line : s.lines)
                if (line.keyLength > 0)
                    entries.emplace_back(Key(line).toString(), Value(line).toString());
    return entries;
}

bool TIniFile::SectionExists(const QString &section)
{
    return FindSection(section) != nullptr;
}

void TIniFile::EraseSection(const QString &section)
{
    EnsureLoaded();
    const QStringView wanted = Trimmed(section);
    const auto before = sections_.size();
    // Every section of that name goes, so that a duplicate cannot take its place.
    std::erase_if(sections_, [&](const Section &s) { return s.hasHeader && SameName(s.name, wanted); });
    // A section that was not there leaves the file unmodified, so UpdateFile need not write it.
    if (sections_.size() != before)
        modified_ = true;
}

void TIniFile::AddSection(const QString &section)
{
    const QString name = Trimmed(section).toString();
    // This lookup also loads the file; without it the new section would be lost when a later call
    // loads.
    if (FindSection(name))
        return;
    if (name.isEmpty() || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        FailWrite();
    sections_.push_back(NewSection(name));
    modified_ = true;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    EnsureLoaded();
    // Line breaks would change the file's structure: they become blanks.
    const auto clean = [](const QString &text) {
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
            return text;
        QString out = text;
        out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return out;
    };
    const QString sectionName = Trimmed(clean(section)).toString();
    QString keyName = clean(key);
    // The first "=" ends a key, so one inside the key becomes a blank: "a=b" is stored as "a b".
    keyName = Trimmed(keyName.replace(QLatin1Char('='), QLatin1Char(' '))).toString();
    const QString text = keyName + QLatin1Char('=') + clean(value);
    // The line must read back as an entry of this key (no comment, no section header).
    const Tokens tokens = Tokenize(text.constData(), static_cast<int>(text.size()));
    // Refused before anything is stored, so a failed write leaves the sections as they were.
    if (tokens.kind != LineKind::Entry || tokens.name.length != keyName.size())
        FailWrite();

    Section *s = FindSection(sectionName);
    if (!s) {
        sections_.push_back(NewSection(sectionName));
        // Taken after the insertion, which may move all sections.
        s = &sections_.back();
    }
    // The text of a replaced line stays in owned_ until the next load, since other lines refer to
    // that list by index. The New mark leaves the line end to ToBytes.
    const Line line = OwnedLine(text, LineEnd::New);
    modified_ = true;

    const int existing = FindLine(*s, keyName);
    if (existing >= 0) {
        // The replaced line stays the key's first occurrence, and the index keeps pointing at
        // it; it keeps its line end.
        Line &replaced = s->lines[static_cast<size_t>(existing)];
        const LineEnd end = replaced.end;
        replaced = line;
        replaced.first = existing;
        replaced.end = end;
        return;
    }
    // After the section's last entry, so blank lines and comments that close it stay below.
    size_t at = s->lines.size();
    // With the lines a=1, b=2, a blank and a comment, this goes from 4 down to 2, so the new line
    // follows b=2. In a section without entries it ends at 0, right below the header.
    while (at > 0 && s->lines[at - 1].keyLength == 0)
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    // A line at the very end moves no other and can be indexed alone; one put further up shifts
    // those after it, so the table is built anew.
    if (at + 1 == s->lines.size())
        IndexLine(*s, static_cast<int>(at));
    else
        RebuildIndex(*s);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, IntToStr(value));
}

QByteArray TIniFile::ToBytes() const
{
    qsizetype size = 0;
    for (const Section &s : sections_) {
        // Two more characters for each line cover the longest line end, and the three below a
        // byte-order mark.
        size += s.hasHeader ? s.header.length + 2 : 0;
        for (const Line &line : s.lines)
            size += line.length + 2;
    }
    QString out;
    out.reserve(size + 3);
    if (bom_)
        out += QString::fromLatin1(Utf8Bom);
    const auto text = [](LineEnd end) {
        switch (end) {
        case LineEnd::Lf:
            return QStringView(u"\n");
        case LineEnd::Cr:
            return QStringView(u"\r");
        case LineEnd::CrLf:
            return QStringView(u"\r\n");
        default:
            return QStringView();
        }
    };
    // A new line ends as the line before it; a line without a line end (the file's last)
    // gets the file's first one when a line follows it.
    LineEnd before = firstEnd_;
    bool pending = false;
    // For "[s]", Lf, "a=1" without a line end and a new "b=2", the first line end is Lf: a=1
    // leaves pending set, so an Lf is written before b=2, which then ends with Lf as well. If
    // nothing follows a pending line, the file still ends without a line end.
    const auto put = [&](const Line &line) {
        if (pending)
            out += text(firstEnd_);
        out += Raw(line);
        LineEnd end = line.end == LineEnd::New ? before : line.end;
        pending = end == LineEnd::None;
        if (pending)
            end = firstEnd_;
        else
            out += text(end);
        before = end;
    };
    for (const Section &s : sections_) {
        if (s.hasHeader)
            put(s.header);
        for (const Line &line : s.lines)
            put(line);
    }
    return out.toLatin1();
}

std::vector<TIniFile::SectionLine> TIniFile::ReadSectionLines(const QString &section)
{
    std::vector<SectionLine> out;
    EnsureLoaded();
    const QStringView wanted = Trimmed(section);
    for (const Section &s : sections_) {
        if (!s.hasHeader || !SameName(s.name, wanted))
            continue;
        for (const Line &line : s.lines) {
            SectionLine l;
            l.text = Raw(line).toString();
            l.end = line.end;
            if (line.keyLength > 0) {
                l.key = Key(line).toString();
                l.value = Value(line).toString();
                // Just behind the first "=" of the raw text, blanks not skipped: 3 for "a = 5".
                l.valueAt = l.text.indexOf(QLatin1Char('=')) + 1;
            }
            out.push_back(std::move(l));
        }
    }
    return out;
}

void TIniFile::ReplaceSection(const QString &section, const std::vector<SectionLine> &lines)
{
    EnsureLoaded();
    const QString name = Trimmed(section).toString();
    if (name.isEmpty() || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        FailWrite();
    // Built apart from sections_, so a line refused below leaves the old section in place.
    Section fresh;
    size_t at = sections_.size();
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].hasHeader && SameName(sections_[i].name, name)) {
            // The first section of that name gives the place and the header line, so its spelling
            // and line end survive.
            at = i;
            fresh.name = sections_[i].name;
            fresh.hasHeader = true;
            fresh.header = sections_[i].header;
            break;
        }
    if (at == sections_.size())
        fresh = NewSection(name);
    for (const SectionLine &l : lines) {
        QString text = l.text;
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A line that reads as a header would split the section at the next load.
        if (Tokenize(text.constData(), static_cast<int>(text.size())).kind == LineKind::Section)
            FailWrite();
        fresh.lines.push_back(OwnedLine(std::move(text), l.end));
    }
    RebuildIndex(fresh);
    // Later duplicates go too. None stood before the first match, so its index is still right for
    // the insertion; a new section goes to the end.
    std::erase_if(sections_, [&](const Section &s) { return s.hasHeader && SameName(s.name, name); });
    sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(std::min(at, sections_.size())), std::move(fresh));
    modified_ = true;
}

bool TIniFile::UpdateFile(TBackup backup)
{
    // With nothing changed the file is not touched, and the result is true.
    if (!modified_)
        return true;
    // A file that exists but could not be read is never replaced.
    if (readFailed_)
        FailWrite();
    const bool kept = WriteWholeFile(fileName_, ToBytes(), backup);
    // Cleared only after the write has returned: if it throws, the changes still count as unsaved
    // and a later call tries again.
    modified_ = false;
    return kept;
}
