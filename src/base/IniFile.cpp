#include "base/IniFile.h"

#include "base/Convert.h"
#include "base/Exception.h"

#include <QFile>
#include <QFileInfo>

namespace {

char16_t FoldChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 32) : u;
    return c.toCaseFolded().unicode();
}

uint32_t FoldedHash(QStringView s)
{
    uint32_t h = 2166136261u;
    for (const QChar c : s)
        h = (h ^ FoldChar(c)) * 16777619u;
    return h;
}

bool SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (std::equal(a.begin(), a.end(), b.begin()))
        return true;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || (u >= 128 && c.isSpace()) || (u < 32 && u >= 9 && u <= 13);
}

// Leading and trailing blanks of a slice, as offsets.
void Trim(QStringView s, int from, int to, int &start, int &length)
{
    while (from < to && IsBlank(s[from]))
        ++from;
    while (to > from && IsBlank(s[to - 1]))
        --to;
    start = from;
    length = to - from;
}

} // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

ReadOutcome ReadWholeFile(const QString &fileName, QByteArray &bytes)
{
    bytes.clear();
    const QFileInfo info(fileName);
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
    bytes = file.read(asked);
    // A read of a file goes on to its end or the size asked: a shorter one found the end
    // (no second read and buffer for it).
    while (bytes.size() >= asked && bytes.size() <= MaxReadableFileSize && file.error() == QFileDevice::NoError) {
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
    readFailed_ = ReadWholeFile(fileName_, bytes) == ReadOutcome::Failed;
    LoadFromBytes(bytes);
}

bool TIniFile::ReadFailed()
{
    EnsureLoaded();
    return readFailed_;
}

QStringView TIniFile::Raw(const Line &line) const
{
    const QString &base = line.owner < 0 ? text_ : owned_[static_cast<size_t>(line.owner)];
    return QStringView(base).mid(line.start, line.length);
}

TIniFile::Line TIniFile::MakeLine(int owner, int start, int length) const
{
    Line line;
    line.owner = owner;
    line.start = start;
    line.length = length;
    // One pass: the first character, the equals sign, and the blanks around key and value.
    const QChar *p = Raw(line).data();
    int first = 0;
    while (first < length && IsBlank(p[first]))
        ++first;
    if (first < length && p[first] == QLatin1Char(';'))
        return line; // a comment
    int eq = first;
    while (eq < length && p[eq] != QLatin1Char('='))
        ++eq;
    if (eq >= length || eq == 0)
        return line;
    int keyEnd = eq;
    while (keyEnd > first && IsBlank(p[keyEnd - 1]))
        --keyEnd;
    int valueStart = eq + 1;
    while (valueStart < length && IsBlank(p[valueStart]))
        ++valueStart;
    int valueEnd = length;
    while (valueEnd > valueStart && IsBlank(p[valueEnd - 1]))
        --valueEnd;
    line.keyStart = first;
    line.keyLength = keyEnd - first;
    line.valueStart = valueStart;
    line.valueLength = valueEnd - valueStart;
    line.hash = FoldedHash(QStringView(p + first, line.keyLength));
    return line;
}

void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    loaded_ = true;
    owned_.clear();
    sections_.clear();
    sections_.emplace_back(); // lines before the first section
    // A UTF-8 byte-order mark (from a text editor) is no part of the first line; it is
    // written back in front of the file.
    bom_ = bytes.startsWith(Utf8Bom);
    text_ = QString::fromLatin1(bom_ ? QByteArrayView(bytes).sliced(Utf8Bom.size()) : QByteArrayView(bytes));
    const QStringView text(text_);
    const QChar *const p = text.data();
    const int n = static_cast<int>(text.size());
    firstEnd_ = LineEnd::CrLf;
    bool seenEnd = false;
    int start = 0;
    while (start < n) {
        // CR LF, LF and CR alone all end a line; each line keeps its own.
        int stop = start;
        while (stop < n && p[stop] != QLatin1Char('\n') && p[stop] != QLatin1Char('\r'))
            ++stop;
        LineEnd end = LineEnd::None;
        int next = stop;
        if (stop < n && p[stop] == QLatin1Char('\n')) {
            end = LineEnd::Lf;
            next = stop + 1;
        } else if (stop < n) {
            const bool pair = stop + 1 < n && p[stop + 1] == QLatin1Char('\n');
            end = pair ? LineEnd::CrLf : LineEnd::Cr;
            next = stop + (pair ? 2 : 1);
        }
        if (!seenEnd && end != LineEnd::None) {
            seenEnd = true;
            firstEnd_ = end;
        }
        const int lineStart = start;
        start = next;

        int s = lineStart;
        while (s < stop && IsBlank(text[s]))
            ++s;
        if (s < stop && text[s] == QLatin1Char('[')) {
            int len = 0;
            Trim(text, lineStart, stop, s, len);
            Section section;
            section.hasHeader = true;
            section.header = Line{-1, lineStart, stop - lineStart};
            section.header.end = end;
            qsizetype close = text.mid(s, len).indexOf(QLatin1Char(']'));
            if (close < 0)
                close = len;
            section.name = text.mid(s + 1, close - 1).trimmed().toString();
            sections_.push_back(std::move(section));
            continue;
        }
        sections_.back().lines.push_back(MakeLine(-1, lineStart, stop - lineStart));
        sections_.back().lines.back().end = end;
    }
    for (Section &section : sections_)
        RebuildIndex(section);
}

TIniFile::Line TIniFile::OwnedLine(QString text, LineEnd end)
{
    owned_.push_back(std::move(text));
    Line line = MakeLine(static_cast<int>(owned_.size()) - 1, 0, static_cast<int>(owned_.back().size()));
    line.end = end;
    return line;
}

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
    size_t size = 8;
    while (size < static_cast<size_t>(entries) * 2)
        size *= 2;
    s.keySlots.assign(size, -1);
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
    const uint32_t hash = FoldedHash(key);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const int i = s.keySlots[at];
        if (i < 0)
            return -1;
        const Line &line = s.lines[static_cast<size_t>(i)];
        if (line.hash == hash && SameName(Key(line), key))
            return i;
    }
}

void TIniFile::IndexLine(Section &s, int lineIndex)
{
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

TIniFile::Section *TIniFile::FindSection(QStringView name)
{
    EnsureLoaded();
    const QStringView wanted = name.trimmed();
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
    const int i = FindLine(*s, QStringView(key).trimmed());
    return i < 0 ? nullptr : &s->lines[static_cast<size_t>(i)];
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback)
{
    const Line *line = FindEntry(section, key);
    if (!line)
        return fallback;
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
    const bool hex = text.size() > 2 && text[0] == QLatin1Char('0') && FoldChar(text[1]) == u'x';
    if (!hex && (text.contains(QLatin1Char('$')) || text.contains(QLatin1Char('x'), Qt::CaseInsensitive)))
        return fallback;
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

void TIniFile::ReadSection(const QString &section, QStringList &keys)
{
    const Section *s = FindSection(section);
    if (!s)
        return;
    for (const Line &line : s->lines)
        if (line.keyLength > 0)
            keys.append(Key(line).toString());
}

std::vector<std::pair<QString, QString>> TIniFile::ReadSectionEntries(const QString &section)
{
    std::vector<std::pair<QString, QString>> entries;
    EnsureLoaded();
    const QStringView wanted = QStringView(section).trimmed();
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
    const QStringView wanted = QStringView(section).trimmed();
    const auto before = sections_.size();
    // Every section of that name goes, so that a duplicate cannot take its place.
    std::erase_if(sections_, [&](const Section &s) { return s.hasHeader && SameName(s.name, wanted); });
    if (sections_.size() != before)
        modified_ = true;
}

void TIniFile::AddSection(const QString &section)
{
    const QString name = section.trimmed();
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
    const QString sectionName = clean(section).trimmed();
    QString keyName = clean(key).trimmed();
    keyName.replace(QLatin1Char('='), QLatin1Char(' '));
    if (keyName.isEmpty() || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('[')))
        FailWrite();

    Section *s = FindSection(sectionName);
    if (!s) {
        sections_.push_back(NewSection(sectionName));
        s = &sections_.back();
    }
    const Line line = OwnedLine(keyName + QLatin1Char('=') + clean(value), LineEnd::New);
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
    while (at > 0 && s->lines[at - 1].keyLength == 0)
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), line);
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
    const QStringView wanted = QStringView(section).trimmed();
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
    const QString name = section.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        FailWrite();
    Section fresh;
    size_t at = sections_.size();
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].hasHeader && SameName(sections_[i].name, name)) {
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
        if (QStringView(text).trimmed().startsWith(QLatin1Char('[')))
            FailWrite();
        fresh.lines.push_back(OwnedLine(std::move(text), l.end));
    }
    RebuildIndex(fresh);
    std::erase_if(sections_, [&](const Section &s) { return s.hasHeader && SameName(s.name, name); });
    sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(std::min(at, sections_.size())), std::move(fresh));
    modified_ = true;
}

bool TIniFile::UpdateFile(TBackup backup)
{
    if (!modified_)
        return true;
    // A file that exists but could not be read is never replaced.
    if (readFailed_)
        FailWrite();
    const bool kept = WriteWholeFile(fileName_, ToBytes(), backup);
    modified_ = false;
    return kept;
}
