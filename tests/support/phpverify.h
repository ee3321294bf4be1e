#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace tarvel::test {

// Whether php is there to check hashes; a test skips without it.
inline bool havePhp()
{
    return !QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty();
}

// Whether PHP's password_verify accepts password against hash, as the inbox page checks it.
// Both go as arguments, never through a shell.
inline bool phpVerifies(const QString &password, const QString &hash)
{
    QProcess php;
    php.start(QStringLiteral("php"),
              {QStringLiteral("-r"),
               QStringLiteral("exit(password_verify($argv[1], $argv[2]) ? 0 : 1);"), password,
               hash});
    return php.waitForFinished(30000) && php.exitStatus() == QProcess::NormalExit &&
           php.exitCode() == 0;
}

} // namespace tarvel::test
