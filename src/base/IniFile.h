#pragma once

#include "base/IniGrammar.h"
#include "base/SaveFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <utility>
#include <vector>

// Whole-file reading for the program's data files (the writing is in base/SaveFile.h).
enum class ReadOutcome { Read, Missing, Failed };
constexpr qsizetype MaxReadableFileSize = 16 * 1024 * 1024;
// Reads a regular file of at most MaxReadableFileSize bytes. Anything else that exists
// under the name (a FIFO, a device, a directory, a larger file) is Failed, unopened.
ReadOutcome ReadWholeFile(const QString &fileName, QByteArray &bytes);

// An INI file: sections in square brackets holding key=value lines, read by the rules of
// base/IniGrammar.h (names without regard to case, a duplicate key as its first occurrence,
// CR LF, LF and CR alone each ending a line, in any mix). The file is read once, at the
// first operation, and held in memory; changes are written whole, once, by UpdateFile.
// Lines the object does not change (other sections, comments, unknown lines) are written
// back as they were, each with its own line end; a replaced line keeps its line end, and
// a new line takes the end of the line before it (the file's first line end if none).
class TIniFile {
public:
    enum class LineEnd : uint8_t { None, Lf, Cr, CrLf, New }; // New: that of the line before

    // One line of a section as the file holds it, for a caller that rewrites the section
    // whole (keeping comments and text it does not understand).
    struct SectionLine {
        QString text;                   // without its line end
        LineEnd end = LineEnd::New;
        QString key, value;             // an entry's, trimmed (the value whole); key empty for other lines
        qsizetype valueAt = -1;         // an entry's text after its "=" starts here
    };

    explicit TIniFile(QString fileName);

    const QString &FileName() const { return fileName_; }

    // "0x" (either case) reads as hexadecimal; missing, empty or invalid gives the default.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t fallback);
    // The rule of ReadInteger for a value already in hand (trimmed, at most 255 characters).
    static int32_t IntegerOf(QStringView value, int32_t fallback);
    // At most 255 characters; the default if the key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &fallback);
    // Appends the key names of the section in file order; nothing if it is missing.
    void ReadSection(const QString &section, QStringList &keys);
    bool SectionExists(const QString &section);

    // The same reads without copying, for reading thousands of keys: each key of the
    // section in file order with the value ReadString would give for it (the first
    // occurrence's, at most 255 characters). Views are valid until the next change.
    template <class F>
    void ForEachEntry(const QString &section, F &&fn)
    {
        Section *s = FindSection(section);
        if (!s)
            return;
        for (const Line &line : s->lines)
            if (line.keyLength > 0)
                fn(Key(line), Value(s->lines[static_cast<size_t>(line.first)]).left(MaxValueLength));
    }

    // Every entry line of the section in file order with its own value, whole: a key
    // that occurs twice gives both lines, each with the value written on it, and a
    // section that occurs twice gives the lines of both (EraseSection removes both).
    std::vector<std::pair<QString, QString>> ReadSectionEntries(const QString &section);

    // Every line of every copy of the section in file order (the later copies' headers
    // left out); nothing if it is missing.
    std::vector<SectionLine> ReadSectionLines(const QString &section);
    // Replaces every copy of the section by one holding these lines, where the first copy
    // stood (its header as the file spells it), or at the end of the file. Of each line only
    // text and end count; a line break in a text becomes a blank, and a text that would
    // read as a section header raises "Unable to write to %s".
    void ReplaceSection(const QString &section, const std::vector<SectionLine> &lines);

    void EraseSection(const QString &section);
    // Creates the section, empty, at the end of the file if it does not exist.
    void AddSection(const QString &section);
    void WriteInteger(const QString &section, const QString &key, int32_t value);
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Writes the pending changes atomically: either the whole new file is in place or
    // the old one is untouched. Raises Exception "Unable to write to %s" on failure.
    // Nothing happens when nothing changed. With TBackup::Keep the file replaced is kept as
    // "<name>.bak"; false when that backup could not be kept (the save itself is done).
    bool UpdateFile(TBackup backup = TBackup::None);
    bool Modified() const { return modified_; }

    // True when the file exists but could not be read; such a file is never overwritten.
    bool ReadFailed();

    // Parsing and writing without the disk, for the fuzzer and the tests.
    void LoadFromBytes(const QByteArray &bytes);
    QByteArray ToBytes() const;

    static constexpr int MaxValueLength = IniGrammar::MaxValueLength;
    static constexpr QByteArrayView Utf8Bom = IniGrammar::Utf8Bom;

private:
    // A line is a slice of the file's text, or of a string of its own once written.
    struct Line {
        int owner = -1; // -1: the file's text; else an index into owned_
        int start = 0, length = 0;
        int keyStart = 0, keyLength = 0; // within the line; keyLength 0 unless an entry
        int valueStart = 0, valueLength = 0;
        int first = -1; // for an entry: the line of the first occurrence of its key
        uint32_t hash = 0; // of the folded key
        LineEnd end = LineEnd::New;
    };
    struct Section {
        QString name; // empty for the lines before the first section
        bool hasHeader = false;
        Line header;
        std::vector<Line> lines;
        std::vector<int> keySlots; // open-addressed index: folded key -> first line holding it
        int entries = 0;
    };

    void EnsureLoaded();
    QStringView Raw(const Line &line) const;
    QStringView Key(const Line &line) const { return Raw(line).mid(line.keyStart, line.keyLength); }
    QStringView Value(const Line &line) const { return Raw(line).mid(line.valueStart, line.valueLength); }
    Line MakeLine(int owner, int start, int length) const;
    Line MakeLine(int owner, int start, int length, const IniGrammar::Tokens &tokens) const;
    Line OwnedLine(QString text, LineEnd end);
    Section NewSection(const QString &name);
    [[noreturn]] void FailWrite() const;
    Section *FindSection(QStringView name);
    int FindLine(Section &s, QStringView key) const;
    void IndexLine(Section &s, int lineIndex);
    void RebuildIndex(Section &s);
    const Line *FindEntry(const QString &section, const QString &key);

    QString fileName_;
    bool loaded_ = false;
    bool readFailed_ = false;
    bool modified_ = false;
    bool bom_ = false;
    LineEnd firstEnd_ = LineEnd::CrLf; // the file's first line end: for new lines that follow none
    QString text_;
    std::vector<QString> owned_;
    std::vector<Section> sections_;
};
