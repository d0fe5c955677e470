#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "FuzzTarget.h"
#include "books/BankFile.h"

// The warehouse file, as one replaced from the command line or a USB stick.
DURVAN_FUZZ_TARGET(warehouse)
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/durvan-fuzz-%1.qkdf").arg(QCoreApplication::applicationPid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(DurvanFuzz::bytesOf(data, size));
    }
    (void)Durvan::LoadBankFile(path);
    QFile::remove(path);
    return 0;
}
