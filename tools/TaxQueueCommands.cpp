// "durvan-tool tax queue ...": the send queue from the shell, for checks and for the crash test.
#include "ToolCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaEnum>

#include "foundation/SecretStore.h"
#include "tax/TaxPrivateKey.h"
#include "tax/TaxQueueProgram.h"
#include "tax/TaxSendQueue.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The word counts in this usage line match the checks in runTaxQueueCommand below.
const char *const USAGE = "usage: durvan-tool tax queue add DB PACK.json KEY.pem"
                          " | tax queue run DB [--until-idle] [--time-scale F] | tax queue list DB\n";

QString statusName(TLCSendStatus status)
{
    // The name comes from Qt's meta enum for TLCSendStatus; a value with no key gives empty text.
    return QString::fromLatin1(QMetaEnum::fromType<TLCSendStatus>().valueToKey(static_cast<int>(status)));
}

bool readFile(const QString &path, QByteArray &bytes, ToolIo &io)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        io.err << "tax queue: cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    bytes = file.readAll();
    return true;
}

int add(const QStringList &args, ToolIo &io)
{
    QByteArray packText;
    QByteArray keyText;
    // args holds "add", DB, PACK.json and KEY.pem, so both files are read before anything touches
    // the queue, and either failure exits with 1.
    if (!readFile(args.at(2), packText, io) || !readFile(args.at(3), keyText, io))
        return 1;
    TLCSendPack pack;
    if (!pack.FromJson(QString::fromUtf8(packText)))
    {
        io.err << "tax queue add: " << args.at(2) << " is not a send pack in JSON\n";
        return 1;
    }
    SecretStore store(SecretStore::DefaultFileFolder());
    // The key text goes into the secret store, and the pack keeps only the returned reference in
    // PrivateKey.
    const Durvan::Result<QString> reference = EncodePrivateKeyText(store, QString::fromUtf8(keyText));
    if (!reference)
    {
        io.err << "tax queue add: " << reference.error().message << '\n';
        return 1;
    }
    pack.PrivateKey = reference.value();
    TaxSendQueue::Services services;
    services.secrets = &store;
    services.sender = false;
    TaxSendQueue queue(args.at(1), services);
    // The exit code stays 1 unless the added row is read back. A failed add or an empty id list
    // quits with 1.
    int exitCode = 1;
    QObject::connect(&queue, &TaxSendQueue::messageRaised, &queue,
                     [&io](const QString &text) { io.err << text << '\n'; });
    // The add answers through its callback while the event loop runs. The lambdas capture locals
    // by reference, which holds only because exec below blocks inside this frame.
    queue.AddSendPack(pack, false, [&](const Durvan::Result<QList<qint64>> &ids) {
        if (ids && !ids.value().isEmpty())
        {
            // The pack the queue kept may have been given its unique id just now.
            queue.ReadRow(ids.value().first(), [&, id = ids.value().first()](const std::optional<TaxQueueRow> &row) {
                const std::optional<TLCSendPack> kept = row ? ReadSendPack(row->data) : std::nullopt;
                // Prints "queued ID UID". The uid is empty when the row or its pack cannot be
                // read, and the command still exits with 0.
                io.out << "queued " << id << ' ' << (kept ? kept->Uid.value_or(QString()) : QString()) << '\n';
                exitCode = 0;
                QCoreApplication::quit();
            });
            return;
        }
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return exitCode;
}

int run(const QStringList &args, ToolIo &io)
{
    bool untilIdle = false;
    TaxQueueTiming timing;
    // Options start after "run DB". Any unknown word prints the usage and exits with 2.
    for (qsizetype i = 2; i < args.size(); ++i)
    {
        if (args.at(i) == u"--until-idle"_s)
        {
            untilIdle = true;
        }
        else if (args.at(i) == u"--time-scale"_s && i + 1 < args.size())
        {
            bool ok = false;
            timing.scale = args.at(++i).toDouble(&ok);
            // "0.5" is accepted; "0", "-1" or "x" exit with 2 before the queue opens.
            if (!ok || timing.scale <= 0)
            {
                io.err << "tax queue run: the time scale is a number above 0\n";
                return 2;
            }
        }
        else
        {
            io.err << USAGE;
            return 2;
        }
    }
    SecretStore store(SecretStore::DefaultFileFolder());
    TaxQueueProgram program(args.at(1), store, timing);
    TaxSendQueue &queue = program.queue();
    // If the queue cannot be switched on, the command exits with 1 before the event loop starts.
    if (!queue.SwitchOn())
    {
        io.err << "tax queue run: another program works " << args.at(1) << '\n';
        return 1;
    }
    QObject::connect(&queue, &TaxSendQueue::statusWritten, &queue,
                     [&io](qint64 id, TLCSendStatus status) { io.out << id << ' ' << statusName(status) << Qt::endl; });
    QObject::connect(&queue, &TaxSendQueue::logged, &queue, [&io](const QString &line) { io.err << line << Qt::endl; });
    QObject::connect(&queue, &TaxSendQueue::messageRaised, &queue,
                     [&io](const QString &text) { io.err << text << Qt::endl; });
    // A queue switched off ends the loop with exit code 1.
    QObject::connect(&queue, &TaxSendQueue::switchChanged, &queue, [](bool on) {
        if (!on)
            QCoreApplication::exit(1);
    });
    if (untilIdle)
    {
        // With --until-idle the loop quits with 0 once no item is left open. Without it, the loop
        // runs until the queue is switched off.
        QObject::connect(&queue, &TaxSendQueue::idle, &queue, [](int open) {
            if (open == 0)
                QCoreApplication::quit();
        });
    }
    // The first look at the table comes at once, not after the window's first wait.
    queue.DoNext(TDelayDuration::ddNotWait);
    // The exit code is the loop's: 0 from quit, 1 from exit(1).
    return QCoreApplication::exec();
}

int list(const QStringList &args, ToolIo &io)
{
    TaxSendQueue::Services services;
    services.sender = false;
    TaxSendQueue queue(args.at(1), services);
    // A list that could not be read is an error, never an empty queue.
    bool failed = false;
    QObject::connect(&queue, &TaxSendQueue::messageRaised, &queue, [&io, &failed](const QString &text) {
        io.err << "tax queue list: " << text << '\n';
        failed = true;
    });
    // Prints one tab-separated line per row: id, status, pack uid and tax id. A missing uid or tax
    // id prints as empty text.
    queue.ReadAll([&io](const QList<TaxQueueRow> &rows) {
        for (const TaxQueueRow &row : rows)
        {
            const std::optional<TLCSendPack> pack = ReadSendPack(row.data);
            io.out << row.id << '\t' << statusName(row.sendStatus()) << '\t'
                   << (pack ? pack->Uid.value_or(QString()) : QString()) << '\t' << row.taxid.value_or(QString())
                   << '\n';
        }
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return failed ? 1 : 0;
}
} // namespace

int runTaxQueueCommand(const QStringList &args, ToolIo &io)
{
    // "add" needs exactly four words, "run" at least two, and "list" exactly two; anything else
    // prints the usage and exits with 2.
    if (args.size() == 4 && args.at(0) == u"add"_s)
        return add(args, io);
    if (args.size() >= 2 && args.at(0) == u"run"_s)
        return run(args, io);
    if (args.size() == 2 && args.at(0) == u"list"_s)
        return list(args, io);
    io.err << USAGE;
    return 2;
}
