#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// An INI file: sections in square brackets holding key=value lines.
// Names match without regard to case; a duplicate key reads as its first occurrence.
// The file is read once, at the first operation, and held in memory; changes are
// written whole, once, by UpdateFile. Lines the object does not change (other
// sections, comments, unknown lines) are written back as they were.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString &FileName() const { return fileName_; }

    // "0x" (either case) reads as hexadecimal; missing, empty or invalid gives the default.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t fallback);
    // At most 255 characters; the default if the key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &fallback);
    // Appends the key names of the section in file order; nothing if it is missing.
    void ReadSection(const QString &section, QStringList &keys);
    bool SectionExists(const QString &section);

    void EraseSection(const QString &section);
    void WriteInteger(const QString &section, const QString &key, int32_t value);
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Writes the pending changes atomically: either the whole new file is in place or
    // the old one is untouched. Raises Exception "Unable to write to %s" on failure.
    // Nothing happens when nothing changed.
    void UpdateFile();
    bool Modified() const { return modified_; }

    // True when the file exists but could not be read; such a file is never overwritten.
    bool ReadFailed();

    // Parsing and writing without the disk, for the fuzzer and the tests.
    void LoadFromBytes(const QByteArray &bytes);
    QByteArray ToBytes() const;

    static constexpr int MaxValueLength = 255;

private:
    struct Line {
        QString raw;
        QString key; // empty unless the line is an entry
        QString value;
    };
    struct Section {
        QString name; // as written; empty for the lines before the first section
        bool hasHeader = false;
        QString headerRaw;
        std::vector<Line> lines;
        QHash<QString, int> keyIndex; // folded key -> first line holding it
    };

    void EnsureLoaded();
    void RebuildSectionIndex();
    Section *FindSection(const QString &name);
    const Line *FindEntry(const QString &section, const QString &key);
    static QString Fold(const QString &name) { return name.toLower(); }
    static QString Clean(const QString &text);

    QString fileName_;
    bool loaded_ = false;
    bool readFailed_ = false;
    bool modified_ = false;
    QString lineEnd_ = QStringLiteral("\r\n");
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_; // folded name -> first section with it
};
