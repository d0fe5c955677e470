// Packs a sheet from its sources for the fuzz seeds (scripts/fuzz), without the reviewer's tool
// and the widget libraries it pulls in.
#include <cstdio>

#include <QCoreApplication>

#include "sheet/QVDurvan.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: fuzz_seed_pack CONFIG.ini OUT.qvd\n");
        return 2;
    }
    TQVDurvan sheet;
    const Durvan::Result<void> made =
        sheet.MakeDurvanPack(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!made)
    {
        std::fprintf(stderr, "%s\n", qPrintable(made.error().message));
        return 1;
    }
    return 0;
}
