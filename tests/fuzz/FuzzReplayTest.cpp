// Replays every seed of every harness, so the suite catches a known input that crashes again
// without needing clang or libFuzzer.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "FuzzTarget.h"

namespace DurvanFuzz
{
namespace
{
std::map<std::string, Target> &targets()
{
    static std::map<std::string, Target> all;
    return all;
}
} // namespace

bool registerTarget(const char *name, Target target)
{
    targets()[name] = target;
    return true;
}
} // namespace DurvanFuzz

namespace
{
// The seeds of a harness: its folder of the corpus, and the real files the build makes or ships
// that it reads.
QStringList seedsOf(const std::string &target)
{
    QStringList seeds;
    QDirIterator files(QStringLiteral(DURVAN_FUZZ_CORPUS "/") + QString::fromStdString(target), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        seeds << files.next();
    const QString sales = QStringLiteral(DURVAN_SALES_SOURCES "/");
    if (target == "container" || target == "sheet_pack" || target == "sheet_install")
        seeds << QStringLiteral(DURVAN_SALES_SHEET);
    else if (target == "sheet_config" || target == "ini")
        seeds << sales + QStringLiteral("config.ini");
    else if (target == "report_layout")
        seeds << sales + QStringLiteral("report.xml");
    return seeds;
}

class FuzzCorpus : public testing::TestWithParam<std::string>
{
};

TEST_P(FuzzCorpus, EverySeedIsReadWithoutFault)
{
    const auto target = DurvanFuzz::targets().at(GetParam());
    const QStringList seeds = seedsOf(GetParam());
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds for " << GetParam();
    for (const QString &seed : seeds)
    {
        SCOPED_TRACE(seed.toStdString());
        QFile file(seed);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto &[name, target] : DurvanFuzz::targets())
        names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzCorpus, testing::ValuesIn(targetNames()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });
} // namespace
