#include "platform/IniFile.h"

#include "platform/Convert.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

void TIniFile::EnsureLoaded()
{
    if (loaded_)
        return;
    loaded_ = true;
    QFile file(fileName_);
    if (!file.exists()) {
        LoadFromBytes(QByteArray());
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        readFailed_ = true;
        LoadFromBytes(QByteArray());
        return;
    }
    LoadFromBytes(file.readAll());
}

bool TIniFile::ReadFailed()
{
    EnsureLoaded();
    return readFailed_;
}

void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    loaded_ = true;
    sections_.clear();
    sections_.emplace_back(); // lines before the first section
    const QString text = QString::fromLatin1(bytes);
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    lineEnd_ = (firstBreak > 0 && text[firstBreak - 1] == QLatin1Char('\r')) || firstBreak < 0
                   ? QStringLiteral("\r\n")
                   : QStringLiteral("\n");
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = n;
        qsizetype stop = end;
        if (stop > start && text[stop - 1] == QLatin1Char('\r'))
            --stop;
        QString raw = text.mid(start, stop - start);
        start = end + 1;

        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            Section s;
            qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close < 0)
                close = trimmed.size();
            s.name = trimmed.mid(1, close - 1).trimmed();
            s.hasHeader = true;
            s.headerRaw = raw;
            sections_.push_back(std::move(s));
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        Section &s = sections_.back();
        if (!line.key.isEmpty()) {
            const QString folded = Fold(line.key);
            if (!s.keyIndex.contains(folded))
                s.keyIndex.insert(folded, static_cast<int>(s.lines.size()));
        }
        s.lines.push_back(std::move(line));
    }
    RebuildSectionIndex();
}

void TIniFile::RebuildSectionIndex()
{
    sectionIndex_.clear();
    for (int i = 0; i < static_cast<int>(sections_.size()); ++i) {
        if (!sections_[i].hasHeader)
            continue;
        const QString folded = Fold(sections_[i].name);
        if (!sectionIndex_.contains(folded))
            sectionIndex_.insert(folded, i);
    }
}

TIniFile::Section *TIniFile::FindSection(const QString &name)
{
    EnsureLoaded();
    const auto it = sectionIndex_.constFind(Fold(name.trimmed()));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

const TIniFile::Line *TIniFile::FindEntry(const QString &section, const QString &key)
{
    Section *s = FindSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keyIndex.constFind(Fold(key.trimmed()));
    return it == s->keyIndex.constEnd() ? nullptr : &s->lines[*it];
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback)
{
    const Line *line = FindEntry(section, key);
    if (!line)
        return fallback;
    return line->value.left(MaxValueLength);
}

int32_t TIniFile::ReadInteger(const QString &section, const QString &key, int32_t fallback)
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return fallback;
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        bool ok = false;
        const uint32_t v = text.mid(2).toUInt(&ok, 16);
        return ok && !text.mid(2).startsWith(QLatin1Char('+')) && !text.mid(2).startsWith(QLatin1Char('-'))
                   ? static_cast<int32_t>(v)
                   : fallback;
    }
    bool digitsOnly = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            digitsOnly = false;
    }
    int32_t value = 0;
    return digitsOnly && TryStrToInt(text, value) ? value : fallback;
}

void TIniFile::ReadSection(const QString &section, QStringList &keys)
{
    const Section *s = FindSection(section);
    if (!s)
        return;
    for (const Line &line : s->lines)
        if (!line.key.isEmpty())
            keys.append(line.key);
}

bool TIniFile::SectionExists(const QString &section)
{
    return FindSection(section) != nullptr;
}

void TIniFile::EraseSection(const QString &section)
{
    EnsureLoaded();
    const QString folded = Fold(section.trimmed());
    const auto before = sections_.size();
    // Every section of that name goes, so that a duplicate cannot take its place.
    std::erase_if(sections_, [&](const Section &s) { return s.hasHeader && Fold(s.name) == folded; });
    if (sections_.size() != before) {
        modified_ = true;
        RebuildSectionIndex();
    }
}

QString TIniFile::Clean(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    EnsureLoaded();
    const QString sectionName = Clean(section).trimmed();
    QString keyName = Clean(key).trimmed();
    keyName.replace(QLatin1Char('='), QLatin1Char(' '));
    const QString cleanValue = Clean(value);
    Section *s = FindSection(sectionName);
    if (!s) {
        Section fresh;
        fresh.name = sectionName;
        fresh.hasHeader = true;
        fresh.headerRaw = QLatin1Char('[') + sectionName + QLatin1Char(']');
        sections_.push_back(std::move(fresh));
        RebuildSectionIndex();
        s = &sections_.back();
    }
    const QString folded = Fold(keyName);
    Line line{keyName + QLatin1Char('=') + cleanValue, keyName, cleanValue.trimmed()};
    modified_ = true;
    const auto it = s->keyIndex.constFind(folded);
    if (it != s->keyIndex.constEnd()) {
        s->lines[*it] = std::move(line);
        return;
    }
    // After the section's last entry, so blank lines and comments that close it stay below.
    qsizetype at = static_cast<qsizetype>(s->lines.size());
    while (at > 0 && s->lines[at - 1].key.isEmpty())
        --at;
    if (at == static_cast<qsizetype>(s->lines.size())) {
        s->keyIndex.insert(folded, static_cast<int>(at));
        s->lines.push_back(std::move(line));
        return;
    }
    s->lines.insert(s->lines.begin() + at, std::move(line));
    for (auto k = s->keyIndex.begin(); k != s->keyIndex.end(); ++k)
        if (*k >= at)
            ++*k;
    s->keyIndex.insert(folded, static_cast<int>(at));
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, IntToStr(value));
}

QByteArray TIniFile::ToBytes() const
{
    QString out;
    for (const Section &s : sections_) {
        if (s.hasHeader) {
            out += s.headerRaw;
            out += lineEnd_;
        }
        for (const Line &line : s.lines) {
            out += line.raw;
            out += lineEnd_;
        }
    }
    return out.toLatin1();
}

void TIniFile::UpdateFile()
{
    if (!modified_)
        return;
    const QString fullName = QFileInfo(fileName_).absoluteFilePath();
    const auto fail = [&] {
        throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), fullName));
    };
    if (readFailed_)
        fail();
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        fail();
    const QByteArray bytes = ToBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit())
        fail();
    modified_ = false;
}
