#include <QDir>

#include "JourneyHarness.h"
#include "foundation/DurvanDefines.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class FirstStartJourney : public JourneyTest
{
};

// A fresh profile: the shipped sheet is installed into the profile and a new invoice stands on it,
// with a solar date, ready for the first key.
TEST_F(FirstStartJourney, OpensANewInvoiceOnTheShippedSheet)
{
    ASSERT_FALSE(startProgram());

    const QStringList installed = QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files);
    ASSERT_EQ(installed.size(), 1);
    EXPECT_TRUE(window().isVisible());
    ASSERT_TRUE(window().IsSheetLoaded());
    EXPECT_EQ(window().currentSheet().ConfigDataInfo.GID, u"QVSALES0001"_s);
    EXPECT_EQ(window().DefaultSheetId(), u"QVSALES0001"_s);
    // A solar year, not the Gregorian one.
    EXPECT_TRUE(invoice().Date().startsWith(u"14"_s)) << invoice().Date().toStdString();
    EXPECT_EQ(invoice().Table(0)->rowCount(), 5);
    snapshot(u"first-start"_s);
}
} // namespace
