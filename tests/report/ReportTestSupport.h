#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "report/ReportEngine.h"

// Helpers shared by the report suites: the program's fonts, small layouts written in the test,
// and reading back what a PDF says.
namespace ReportTest
{
// Registers Vazir and Vazir Bold once, as the program does at start-up.
void registerFonts();
// A layout of one A4 page with 10 mm margins around the given bands.
QByteArray pageLayout(const QString &bands);
// The text of every page as a reader extracts it.
QString pdfText(const QString &path);
int pdfPageCount(const QString &path);
QString pdfMetadata(const QString &path);
QString pdfInfo(const QString &path, const QString &key);
// Every entry of the file's cross-reference table points at the start of its object.
bool pdfCrossReferenceIsExact(const QString &path);
// A PNG of the given colour, base64, for embedded pictures.
QByteArray solidPngBase64(const QColor &color, int side = 8);

// Lays out one A4 page layout of a data band "D" of 10 mm holding the memos, repeated rows
// times; the test fails when the layout or the run does.
Durvan::Report::PreparedReport prepareRows(Durvan::Report::ReportEngine &engine, const QString &memos, int rows);

// An engine with the fonts registered; prepare() lays out a one-page layout of the given bands.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    Durvan::Report::PreparedReport prepare(const QString &bands);

    Durvan::Report::ReportEngine engine;
};
} // namespace ReportTest
