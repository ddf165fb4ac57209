#include "TestSupport.h"

#include "data/results_file.h"

#include <QFile>
#include <stdexcept>

TempExeDir::TempExeDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary directory");
    SetExeDirectoryOverride(dir_.path());
}

TempExeDir::~TempExeDir()
{
    SetExeDirectoryOverride(QString());
}

void TempExeDir::Write(const QString &name, const QByteArray &bytes) const
{
    QFile f(FilePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TempExeDir::Read(const QString &name) const
{
    QFile f(FilePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
