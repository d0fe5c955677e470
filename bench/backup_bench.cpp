// Backup of a profile in use (1,000 sent invoices in the tax queue as the program keeps it, in WAL
// mode, each row naming its seller's key; 1,000 customers; a warehouse; the settings) against
// `zip -qr` of the same data folder, run alternately; prints both medians and the ratio
// zip / Durvan (at least 1 is the goal: a backup no slower than zipping the folder).
// With an argument, only writes that profile under the folder named and ends, so the whole
// `durvan-tool backup create` process can be timed against zip from the shell.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "backup/UnitBackup.h"
#include "tax/TaxQueueDatabase.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int ROWS = 1000;
constexpr int RUNS = 21;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void fillDatabase(const QString &path, const QString &create, const QString &insert, int columns, int size)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, path);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(create);
        db.transaction();
        for (int row = 0; row < ROWS; ++row)
        {
            q.prepare(insert);
            for (int column = 0; column < columns; ++column)
                q.addBindValue(u"%1-%2 "_s.arg(row).arg(column).repeated(size / 8 + 1).left(size));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(path);
}

// The queue as the program writes it: one row per invoice with its send pack (about 1.4 KB of
// JSON) naming the seller key by reference.
void fillQueue(const QString &path)
{
    TaxQueueDatabase db(path);
    QList<TaxQueueInsert> rows;
    for (int row = 0; row < ROWS; ++row)
    {
        QByteArray items;
        for (int item = 0; item < 3; ++item)
            items += (item ? "," : "") + QByteArray(R"({"sstid":"2710000138624","sstt":"کالای شماره )")
                     + QByteArray::number(item) + R"(","am":2,"mu":"164","fee":1500000,"prdis":3000000,"dis":0,)"
                     + R"("adis":3000000,"vra":10,"vam":300000,"tsstam":3300000})";
        const QByteArray pack = R"({"ClientId":"A1B2C3","ClientType":0,"FileName":"/home/user/invoice-)"
                                + QByteArray::number(row) + R"(.qkf","PrivateKey":"secret:tax-key-)"
                                + QByteArray::number(row % 3) + R"(","Uid":"e6d3c8c6-3b4a-4f5e-9a1c-)"
                                + QByteArray::number(100000000000 + row) + R"(","Url":"https://tp.tax.gov.ir/",)"
                                + R"("Invoice":{"header":{"taxid":"A1B2C304DE1000000000)" + QByteArray::number(row)
                                + R"(","indatim":1722630663000,"inty":1,"inno":")" + QByteArray::number(row)
                                + R"(","inp":1,"ins":1,"tins":"14003778990","tob":2,"bid":"10101010101",)"
                                + R"("tprdis":18000000,"tdis":0,"tadis":18000000,"tvam":1800000,"tbill":19800000,)"
                                + R"("setm":1},"body":[)" + items + R"(],"payments":[]}})";
        rows.append({1722630663000, u"/home/user/invoice-%1.qkf"_s.arg(row), pack, 1, std::nullopt});
    }
    bool done = false;
    db.Insert(rows, [&done](const Durvan::Result<QList<qint64>> &) { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data/"_s);
    Durvan::BackupPaths paths{data,
                              data + u"Settings/"_s,
                              data + u"Templates/"_s,
                              data + u"Data.qkdf"_s,
                              data + u"qdata.db3"_s,
                              data + u"qtax.db3"_s};
    QByteArray options = "[Settings]\n";
    for (int i = 0; i < 200; ++i)
        options += "lstVahed.Items[" + QByteArray::number(i) + "]=unit " + QByteArray::number(i) + "\n";
    writeFile(data + u"Options.ini"_s, options);
    writeFile(data + u"Service.SMS.ini"_s, "[ServiceSendSMS]\nlstGroups.Items_Count=0\n");
    writeFile(paths.settingsFolder + u"QVSALES0001.ini"_s, "[FormMain]\nactMute.Checked=True\n");
    writeFile(paths.warehouseFile, QByteArray(100 * 2840, 'w'));
    // A customer: about twenty short fields. A sent invoice: its packet and the answer.
    fillDatabase(
        paths.customerDb,
        u"CREATE TABLE cust (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT, g TEXT,"
        " h TEXT, i TEXT, j TEXT, k TEXT, l TEXT, m TEXT, n TEXT, o TEXT, p TEXT, q TEXT, r TEXT, s TEXT)"_s,
        u"INSERT INTO cust (a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
        19, 24);
    fillQueue(paths.taxDb);
    if (argc > 1)
    {
        // The profile under a home folder of the caller's, for the tool and zip from the shell.
        const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        const QString profile = home + u"/.local/share/Quarvelton/Durvan"_s;
        QDir().mkpath(QFileInfo(profile).absolutePath());
        QDir().rename(QDir(data).absolutePath(), profile);
        std::printf("%s\n", qPrintable(profile));
        return 0;
    }

    const QString pack = dir.filePath(u"out.qvdb"_s);
    const QString zipFile = dir.filePath(u"out.zip"_s);
    QList<double> durvan;
    QList<double> zip;
    for (int run = 0; run < RUNS; ++run)
    {
        QFile::remove(pack);
        QFile::remove(zipFile);
        QElapsedTimer timer;
        timer.start();
        QString log;
        Durvan::BackupContext context;
        context.paths = paths;
        if (!Durvan::CreateBackup(pack, log, context))
        {
            std::fprintf(stderr, "backup failed:%s\n", qPrintable(log));
            return 1;
        }
        durvan.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(u"zip"_s, {u"-qr"_s, zipFile, u"data"_s});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
        {
            std::fprintf(stderr, "zip failed (is it installed?)\n");
            return 1;
        }
        zip.append(timer.nsecsElapsed() / 1e6);
    }
    const double ours = median(durvan);
    const double theirs = median(zip);
    std::printf(
        "profile: %lld KB, pack: %lld KB, zip: %lld KB\n",
        static_cast<long long>(
            (QFile(paths.customerDb).size() + QFile(paths.taxDb).size() + QFile(paths.warehouseFile).size()) / 1024),
        static_cast<long long>(QFile(pack).size() / 1024), static_cast<long long>(QFile(zipFile).size() / 1024));
    std::printf("backup median %.2f ms, zip -qr median %.2f ms, ratio zip/backup %.2f (goal >= 1)\n", ours, theirs,
                theirs / ours);
    return 0;
}
