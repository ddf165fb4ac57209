#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// A temporary directory that the program takes as its executable's directory
// for the lifetime of the object.
class TempExeDir {
public:
    TempExeDir();
    ~TempExeDir();
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString &name) const { return dir_.filePath(name); }
    void Write(const QString &name, const QByteArray &bytes) const;
    QByteArray Read(const QString &name) const;

private:
    QTemporaryDir dir_;
};

// Makes a directory unwritable for this process (also for root, through the immutable
// flag where the file system has one). Returns false when that is not possible here.
bool MakeUnwritable(const QString &directory);
void MakeWritable(const QString &directory);

// Test failures show QStrings as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// and QByteArrays as escaped text, so a file's difference can be read.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"';
    for (const char c : b) {
        if (c == '\n')
            *os << "\\n";
        else if (c == '\r')
            *os << "\\r";
        else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
            *os << "\\x" << "0123456789abcdef"[(c >> 4) & 15] << "0123456789abcdef"[c & 15];
        else
            *os << c;
    }
    *os << '"';
}

// A small tmpfs mounted on a temporary directory, for tests of a full disk. Mounted() is
// false where this process may not mount one (the test then skips).
class SmallTmpfs {
public:
    explicit SmallTmpfs(int kibibytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;
    bool Mounted() const { return mounted_; }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString &name) const { return dir_.filePath(name); }
    // Fills the file system with a file of its own, leaving about `freeBytes` free.
    void Fill(qint64 freeBytes);

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Table rows carry a `name`: a loop over rows opens each with SCOPED_TRACE(row.name) (or the
// row's key where that names it); rows that each need a fresh window become TEST_P
// parameters named by this generator (INSTANTIATE_TEST_SUITE_P(..., Values(...), RowName())).
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row> &info) const
    {
        return info.param.name;
    }
};
