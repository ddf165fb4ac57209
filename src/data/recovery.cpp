#include "data/recovery.h"

#include "base/Convert.h"
#include "base/IniFile.h"
#include "base/SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

constexpr QLatin1StringView Header("[recovery]");
constexpr QLatin1StringView WorkHeader("[work]");

} // namespace

QString RecoveryName(const QString &dataFile)
{
    return dataFile + QStringLiteral(".recovery");
}

void DescribeBase(const QString &dataFile, qint64 &size, QByteArray &sha256)
{
    // A record is written after every step while its base stays the same file: the hash is
    // taken again only when the file's name, inode, size or time of change (to the
    // nanosecond) differ from the last one hashed. A file changed within a second of its
    // hashing is hashed again each time: the system's clock for those times is coarse, and a
    // rewrite of the same size in that while would look the same.
    struct Described {
        QString file;
        struct stat st {};
        QByteArray sha256;
    };
    static Described last;
    size = -1;
    sha256.clear();
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(dataFile).constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (known && last.file == dataFile && last.st.st_ino == st.st_ino && last.st.st_dev == st.st_dev &&
        last.st.st_size == st.st_size && last.st.st_mtim.tv_sec == st.st_mtim.tv_sec &&
        last.st.st_mtim.tv_nsec == st.st_mtim.tv_nsec && last.st.st_ctim.tv_sec == st.st_ctim.tv_sec &&
        last.st.st_ctim.tv_nsec == st.st_ctim.tv_nsec) {
        size = st.st_size;
        sha256 = last.sha256;
        return;
    }
    QByteArray bytes;
    if (ReadWholeFile(dataFile, bytes) != ReadOutcome::Read)
        return;
    size = bytes.size();
    sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (known && QDateTime::currentSecsSinceEpoch() > st.st_mtim.tv_sec + 1 && QDateTime::currentSecsSinceEpoch() > st.st_ctim.tv_sec + 1)
        last = {dataFile, st, sha256};
    else
        last = {};
}

bool BaseMatches(const TRecoveryRecord &record, const QString &dataFile)
{
    qint64 size = -1;
    QByteArray sha256;
    DescribeBase(dataFile, size, sha256);
    return size == record.BaseSize && sha256 == record.BaseSha256;
}

void WriteRecovery(const QString &dataFile, int changes, const QStringList &lines)
{
    qint64 size = -1;
    QByteArray sha256;
    DescribeBase(dataFile, size, sha256);
    QByteArray out;
    out += QByteArray(Header.data(), Header.size()) + '\n';
    out += "base size=" + QByteArray::number(size) + '\n';
    out += "base sha256=" + sha256 + '\n';
    out += "written=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    out += "changes=" + QByteArray::number(changes) + '\n';
    out += QByteArray(WorkHeader.data(), WorkHeader.size()) + '\n';
    for (const QString &line : lines)
        out += line.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(dataFile).absolutePath());
    WriteWholeFile(RecoveryName(dataFile), out);
}

std::optional<TRecoveryRecord> ReadRecovery(const QString &dataFile)
{
    QByteArray bytes;
    if (ReadWholeFile(RecoveryName(dataFile), bytes) != ReadOutcome::Read)
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.size() < 6 || lines[0] != Header || lines[5] != WorkHeader)
        return std::nullopt;
    const auto value = [&](int i, QLatin1StringView key, QString &out) {
        if (!lines[i].startsWith(key) || lines[i].size() <= key.size() || lines[i][key.size()] != QLatin1Char('='))
            return false;
        out = lines[i].mid(key.size() + 1);
        return true;
    };
    TRecoveryRecord record;
    QString size, hash, written, changes;
    if (!value(1, QLatin1StringView("base size"), size) || !value(2, QLatin1StringView("base sha256"), hash) ||
        !value(3, QLatin1StringView("written"), written) || !value(4, QLatin1StringView("changes"), changes))
        return std::nullopt;
    bool ok = false, ok2 = false;
    record.BaseSize = size.toLongLong(&ok);
    record.Changes = changes.toInt(&ok2);
    record.BaseSha256 = hash.toLatin1();
    record.Written = QDateTime::fromString(written, Qt::ISODate);
    if (!ok || !ok2 || record.Changes < 0 || !record.Written.isValid())
        return std::nullopt;
    record.Lines = lines.mid(6);
    // The last line end leaves an empty last piece.
    if (!record.Lines.isEmpty() && record.Lines.last().isEmpty())
        record.Lines.removeLast();
    return record;
}

void RemoveRecovery(const QString &dataFile)
{
    QFile::remove(RecoveryName(dataFile));
}

QString RestoreQuestion(const TRecoveryRecord &record, const QString &dataFile)
{
    const QString name = QFileInfo(dataFile).fileName();
    const QDate day = record.Written.date();
    const QString when = DateToStr(EncodeDate(day.year(), day.month(), day.day())) + QLatin1Char(' ') +
                         record.Written.toString(QStringLiteral("HH:mm"));
    QString question = QStringLiteral("Restore %1 unsaved %2 to %3 from %4?")
                           .arg(record.Changes)
                           .arg(record.Changes == 1 ? QStringLiteral("change") : QStringLiteral("changes"), name, when);
    if (!BaseMatches(record, dataFile))
        question += QStringLiteral("\n\n%1 has changed since these changes were made: restoring them puts them over the file as it is now.").arg(name);
    return question;
}
