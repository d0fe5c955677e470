#include "ExchangeFixtures.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace ExchangeFixtures
{
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

void makeXlsx(const QString &path, const std::function<void(lxw_workbook *book)> &fill, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    ASSERT_NE(book, nullptr);
    fill(book);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

QByteArray runFixtureScript(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(DURVAN_PYTHON3), QStringList{QStringLiteral(DURVAN_FIXTURE_SCRIPT)} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

QJsonObject openpyxlSheet(const QString &path)
{
    const QJsonDocument dump = QJsonDocument::fromJson(runFixtureScript({u"dump"_s, path}));
    return dump.object().value(u"sheets"_s).toArray().at(0).toObject();
}
} // namespace ExchangeFixtures

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toUtf8().constData() << '"';
}
