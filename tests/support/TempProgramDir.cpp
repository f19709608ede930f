/*
 * Makes a temporary directory the login context's ProgramDir for one test. The context is reset on
 * creation and again on destruction, so no test sees another test's login state.
 */
#include "tests/support/TempProgramDir.h"

#include "core/LoginContext.h"
#include "core/ProgramInfo.h"

#include <QFile>
#include <stdexcept>

TempProgramDir::TempProgramDir()
{
    resetLoginContext();
    loginContext().ProgramDir = path();
}

TempProgramDir::~TempProgramDir()
{
    resetLoginContext();
}

QString TempProgramDir::path() const
{
    return ProgramInfo::withTrailingSeparator(m_dir.path());
}

QString TempProgramDir::file(const QString &name) const
{
    return path() + name;
}

void TempProgramDir::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile out(file(name));
    // Throws instead of returning false, so a test cannot go on with a missing or short file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file " + name.toStdString());
}
