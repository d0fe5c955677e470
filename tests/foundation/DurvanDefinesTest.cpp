/*
 * Checks the shared helpers of the foundation layer against fixed examples: rounding long doubles
 * to 64-bit integers, where the application keeps its folders and data files, fitting file names
 * and their endings, boolean and colour conversions, cell-name prefixes, text escapes, finding and
 * opening help pages, and the check that a name stays inside its folder. Several tests change
 * state the whole process shares: the program folder, the data paths, environment variables, the
 * URL opener and the online flag. They put back what later tests rely on before they end.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/SafeName.h"
#include "foundation/SaveWhole.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

TEST(DurvanDefines, RoundHalfAwayFromZero)
{
    // Ties go away from zero in both directions, so 2.5 gives 3 and -2.5 gives -3. Values such as
    // 1.4999 and 2.49 are below the half and go down.
    const std::pair<long double, qint64> cases[] = {
        {0.5L, 1}, {-0.5L, -1}, {1.4999L, 1}, {-1.5L, -2}, {3.0L, 3}, {2.5L, 3}, {-2.5L, -3}, {2.49L, 2},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(RoundHalfAwayFromZero(value), expected) << double(value);
}

TEST(DurvanDefines, RoundingPastTheWholeNumbersIsToldApart)
{
    constexpr qint64 MAX = std::numeric_limits<qint64>::max();
    constexpr qint64 MIN = std::numeric_limits<qint64>::min();
    // This is 2^63, one more than the largest qint64. So twoTo63 - 1 is the last value that fits,
    // and -twoTo63 is exactly the smallest.
    const long double twoTo63 = 9223372036854775808.0L;
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Case
    {
        long double value;
        std::optional<qint64> fits;
        qint64 saturated;
    };
    // Each case pairs two results. The checked one is empty whenever the rounded value leaves the
    // qint64 range or is not a number. The saturating one clamps to MAX or MIN by sign and gives 0
    // for NaN.
    const Case cases[] = {
        {2.5L, 3, 3},
        {twoTo63 - 1, MAX, MAX},
        {twoTo63 - 0.5L, std::nullopt, MAX}, // the half rounds out of the range
        {twoTo63, std::nullopt, MAX},
        {-twoTo63, MIN, MIN},
        {-twoTo63 - 1, std::nullopt, MIN},
        {1e20L, std::nullopt, MAX},
        {-1e300L, std::nullopt, MIN},
        {inf, std::nullopt, MAX},
        {-inf, std::nullopt, MIN},
        {nan, std::nullopt, 0},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(RoundedToInt64(c.value), c.fits) << double(c.value);
        EXPECT_EQ(RoundHalfAwayFromZero(c.value), c.saturated) << double(c.value);
    }
}

TEST(DurvanDefines, FolderLayoutFollowsTheUserFolders)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(GetAppDataFolder(), data + u"/Quarvelton/Durvan/"_s);
    EXPECT_EQ(GetSheetsFolder(), GetAppDataFolder() + u"Durvans/"_s);
    EXPECT_EQ(GetTemplatesFolder(), GetAppDataFolder() + u"Templates/"_s);
    EXPECT_EQ(GetSettingsFolder(), GetAppDataFolder() + u"Settings/"_s);
    EXPECT_EQ(GetTempDataFolder(), GetAppDataFolder() + u"tmp/"_s);
    EXPECT_TRUE(GetBackupFolder().endsWith(u"/Quarvelton/Durvan/Backup/"_s));
    // Every folder above hangs off the writable location, so this check passes only when that
    // location lies under HOME. A HOME pointed at a scratch folder then keeps these writes out of
    // the user's own files.
    EXPECT_TRUE(GetAppDataFolder().startsWith(qEnvironmentVariable("HOME"))) << "tests must not touch the real home";
    // Sets process-wide state from which the language folder, and later the help folder, are
    // derived. The help test sets it again before relying on it.
    setProgramFolder(u"/opt/durvan"_s);
    EXPECT_EQ(GetLanguageFolder(), u"/opt/durvan/Lan/"_s);
    EXPECT_EQ(GetAppVersion(), u"6.3.0.1013"_s);
}

TEST(DurvanDefines, DataFilesHaveAPlaceAndAnEmptyPathIsRefused)
{
    // Never set: the application-data folder.
    for (const auto &[path, file] : {std::pair{CustomerDbPath(), u"qdata.db3"_s},
                                     {TaxDbPath(), u"qtax.db3"_s},
                                     {WarehouseFilePath(), u"Data.qkdf"_s}})
        EXPECT_EQ(path, GetAppDataFolder() + file);
    // Moves every data file into the given folder at once. The refused setters below leave those
    // paths as they were. The empty folder at the end returns them to the application-data folder,
    // so later tests start from the default.
    SettleDataPaths(u"/data/books"_s);
    EXPECT_EQ(CustomerDbPath(), u"/data/books/qdata.db3"_s);
    EXPECT_EQ(WarehouseFilePath(), u"/data/books/Data.qkdf"_s);
    // A path of blanks counts as empty: the setter reports false and changes nothing.
    EXPECT_FALSE(setCustomerDbPath(u"  "_s));
    EXPECT_FALSE(setTaxDbPath(QString()));
    EXPECT_EQ(CustomerDbPath(), u"/data/books/qdata.db3"_s);
    EXPECT_EQ(TaxDbPath(), u"/data/books/qtax.db3"_s);
    SettleDataPaths(QString());
    EXPECT_EQ(TaxDbPath(), GetAppDataFolder() + u"qtax.db3"_s);
}

TEST(FileFunctions, ExtensionsAndDelimiters)
{
    // The ending is compared ignoring case. An existing .QKF is kept as written, and an added one
    // is lower-cased. With false, only a matching ending is removed, so a.txt stays whole.
    EXPECT_EQ(SetFileExt(u"Invoice.QKF"_s, u".qkf"_s, true), u"Invoice.QKF"_s);
    EXPECT_EQ(SetFileExt(u"Invoice"_s, u".QKF"_s, true), u"Invoice.qkf"_s);
    EXPECT_EQ(SetFileExt(u"a.qkf"_s, u".QKF"_s, false), u"a"_s);
    EXPECT_EQ(SetFileExt(u"a.txt"_s, u".qkf"_s, false), u"a.txt"_s);
    EXPECT_EQ(SetPathDelimiter(u"/a/b"_s, true), u"/a/b/"_s);
    EXPECT_EQ(SetPathDelimiter(u"/a/b/"_s, true), u"/a/b/"_s);
    EXPECT_EQ(SetPathDelimiter(u"/a/b/"_s, false), u"/a/b"_s);
    EXPECT_FALSE(GetFileSizeByName(u"/no/such/file"_s).ok());
}

// Names offered for saving are cut to what the disk takes and the program can save over again:
// before their ending, on whole letters (two bytes each in Persian, four for a letter outside the
// basic plane), never past 248 bytes (255, less the seven of the temporary a save writes first).
TEST(FileFunctions, LongNamesAreCutBeforeTheirEndingOnWholeLetters)
{
    ASSERT_EQ(SAVED_NAME_MAX_BYTES, 248);
    // Lengths are counted in the bytes QFile::encodeName yields, the form handed to the file
    // system, not in QChars.
    const auto bytes = [](const QString &name) { return QFile::encodeName(name).size(); };
    const QString persian = QString(140, QChar(u'ش'));
    const QString fitted = FitFileName(persian + u".qkf"_s);
    // 122 two-byte letters make 244 bytes, and the four of .qkf bring that to exactly 248. The
    // 140-letter name was 284 bytes.
    EXPECT_EQ(fitted, QString(122, QChar(u'ش')) + u".qkf"_s);
    EXPECT_EQ(FitFileName(persian, u".qkf"_s), fitted);
    // A character of four bytes is kept whole or left out whole; spaces before the cut go with it.
    const QString wide = QString(243, u'a') + QString::fromUcs4(U"\U0001F4C4") + u"tail.pdf"_s;
    // The room before .pdf is 244 bytes. The 243 'a's fit, but the four-byte character would reach
    // 247, so it and everything after it go, giving 247 bytes in all.
    EXPECT_EQ(FitFileName(wide), QString(243, u'a') + u".pdf"_s);
    // 242 'a's and two spaces fill the 244 bytes of room exactly. The spaces just before the cut
    // are dropped too, leaving 242 letters plus .rtf.
    EXPECT_EQ(FitFileName(QString(242, u'a') + u"  bb.rtf"_s), QString(242, u'a') + u".rtf"_s);
    // A name that fits stays; one without an ending is cut as a whole; an ending that leaves no
    // room is cut with the rest.
    EXPECT_EQ(FitFileName(u"فاکتور 12.qkf"_s), u"فاکتور 12.qkf"_s);
    EXPECT_EQ(FitFileName(QString(300, u'b')), QString(248, u'b'));
    // The 301-byte ending passes the limit on its own, so the whole name is cut to 248 bytes with
    // no ending kept apart.
    EXPECT_EQ(bytes(FitFileName(u"x"_s, u"."_s + QString(300, u'c'))), 248);
    // The third argument raises the limit, here to the full 255 bytes.
    EXPECT_EQ(bytes(FitFileName(QString(300, u'b'), u".qkf"_s, FILE_NAME_MAX_BYTES)), 255);

    // Taken names get a counter, and still fit; the disk takes the names offered, and they are
    // saved over again.
    QTemporaryDir folder;
    ASSERT_TRUE(SaveFileWhole(folder.filePath(fitted), "old").ok());
    // Saving over the same name a second time must also succeed, which needs the seven bytes of
    // the temporary name still to fit.
    ASSERT_TRUE(SaveFileWhole(folder.filePath(fitted), "new").ok());
    const QString second = FreeFileName(folder.path(), fitted);
    // The counter " (2)" takes four bytes, so two letters (four bytes) come out of the fitted
    // name: 240 + 4 + 4 = 248.
    EXPECT_EQ(second, QString(120, QChar(u'ش')) + u" (2).qkf"_s);
    ASSERT_TRUE(SaveFileWhole(folder.filePath(second), "2").ok());
    ASSERT_TRUE(SaveFileWhole(folder.filePath(second), "2 again").ok());
}

// The test saves both variables first and uses only EXPECT checks, so the restore at its end
// always runs.
TEST(FileFunctions, TempFolderFallsBackFromShortVariables)
{
    const QByteArray oldTmp = qgetenv("TMP");
    const QByteArray oldTemp = qgetenv("TEMP");
    qputenv("TMP", "/abc");
    qputenv("TEMP", "/var/tmp/durvan");
    // The four-character TMP is passed over in favour of TEMP. With TEMP short as well, the answer
    // falls back to Qt's own temporary path.
    EXPECT_EQ(GetTempFolderPath(), u"/var/tmp/durvan/"_s);
    qputenv("TEMP", "/x");
    EXPECT_EQ(GetTempFolderPath(), QDir::tempPath() + u'/');
    qputenv("TMP", oldTmp);
    qputenv("TEMP", oldTemp);
}

TEST(DurvanDefines, BooleanTexts)
{
    EXPECT_EQ(BoolToText(true), u"true"_s);
    // Only the word true, in any case, reads as true; yes does not. Any non-zero integer, negative
    // ones included, counts as true.
    EXPECT_TRUE(TextToBool(u"TRUE"_s));
    EXPECT_FALSE(TextToBool(u"yes"_s));
    EXPECT_TRUE(YesNoToBool(BoolToYesNo(true)));
    EXPECT_FALSE(YesNoToBool(BoolToYesNo(false)));
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_TRUE(IntToBool(-3));
}

TEST(DurvanDefines, Colours)
{
    // With the flag set, a positive factor darkens and a negative one lightens. Without it, a
    // negative factor darkens, the result stops at 0 (as 0x101010 shows), and white cannot grow
    // lighter.
    EXPECT_EQ(AdjustColorBrightness(clWhite, true, 0.1f), 0xE5E5E5);
    EXPECT_EQ(AdjustColorBrightness(clWhite, false, 0.1f), clWhite);
    EXPECT_EQ(AdjustColorBrightness(clBlack, true, -0.1f), 0x1A1A1A);
    EXPECT_EQ(AdjustColorBrightness(0x101010, false, -0.1f), 0);
    // Mid grey is the boundary: 0x808080 and above get black text, while 0x7F7F7F and below get a
    // light grey.
    EXPECT_EQ(ContrastFontColor(0x808080), clBlack);
    EXPECT_EQ(ContrastFontColor(0x7F7F7F), 0xE0E0E0);
    EXPECT_EQ(DigitsToColor(u"9"_s), 0xFF0000);
    EXPECT_EQ(DigitsToColor(u"059"_s), 0x0088FF);
    EXPECT_EQ(ClampAddByte(250, 10), 255);
    EXPECT_EQ(ClampAddByte(5, -10), 0);
    // A TColor keeps red in its lowest byte, so 0x0088FF gives red 255, green 136, blue 0.
    // Converting back returns the same number.
    const QColor c = colorFromTColor(0x0088FF);
    EXPECT_EQ(c, QColor(255, 136, 0));
    EXPECT_EQ(tcolorFromColor(c), 0x0088FF);
}

TEST(DurvanDefines, CellNames)
{
    struct Case
    {
        QChar sigil;
        QString name;
        int index;
        QString rest;
    };
    // A whole prefix is the sigil, a number and an underscore: the number is returned and the
    // prefix cut off. A bare sigil before the name gives 0 and is cut too. Anything else gives 0
    // and leaves the name as it was: no text after the underscore, a name that starts otherwise,
    // or the sigil @ here.
    const Case cases[] = {
        {u'#', u"#12_C3"_s, 12, u"C3"_s}, {u'#', u"#2_C3"_s, 2, u"C3"_s},  {u'#', u"#C3"_s, 0, u"C3"_s},
        {u'#', u"#12_"_s, 0, u"12_"_s},   {u'@', u"@2_x"_s, 0, u"@2_x"_s}, {u'$', u"$3_A"_s, 3, u"A"_s},
        {u'#', u"5_x"_s, 0, u"5_x"_s},
    };
    for (const Case &c : cases)
    {
        QString name = c.name;
        EXPECT_EQ(ExtractCellTableIndex(c.sigil, name), c.index) << c.name.toStdString();
        EXPECT_EQ(name, c.rest) << c.name.toStdString();
    }
    // Index 0 makes the bare sigil, so making a prefix and extracting it undo each other, as the
    // round trip with 12 shows.
    EXPECT_EQ(MakeCellNamePrefix(0, u'#'), u"#"_s);
    EXPECT_EQ(MakeCellNamePrefix(2, u'#'), u"#2_"_s);
    QString roundTrip = MakeCellNamePrefix(12, u'$') + u"Total"_s;
    EXPECT_EQ(ExtractCellTableIndex(u'$', roundTrip), 12);
    // A sigil counts only as the first character and only with something after it. Angle brackets
    // likewise need text between them.
    EXPECT_TRUE(HasNameSigil(u"#A"_s));
    EXPECT_FALSE(HasNameSigil(u"#"_s));
    EXPECT_FALSE(HasNameSigil(u"A#"_s));
    EXPECT_TRUE(IsAngleBracketed(u"<a>"_s));
    EXPECT_FALSE(IsAngleBracketed(u"<>"_s));
}

TEST(DurvanDefines, TextEscapesApplyInOrderIgnoringCase)
{
    // Escapes match in either case, so \S gives a space, and \n expands to a carriage return
    // followed by a line feed.
    EXPECT_EQ(ApplyTextEscapes(u"\\S"_s), u" "_s);
    EXPECT_EQ(ApplyTextEscapes(u"a\\nb"_s), u"a\r\nb"_s);
    EXPECT_EQ(ApplyTextEscapes(u"\\d\\c"_s), u".,"_s);
    EXPECT_EQ(ApplyTextEscapes(u"\\b1\\a\\e\\m\\p\\z\\t"_s), u"[1]=-+*\t"_s);
}

TEST(HelpPages, KeywordsChooseThePageAndAnchor)
{
    // A keyword has the form page.anchor. An anchor equal to the page's name means no anchor,
    // three parts are refused, and an empty keyword leads to index.html.
    auto target = HelpTargetForKeyword(u"options.options"_s);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->page, u"options.html"_s);
    EXPECT_EQ(target->anchor, QString());
    target = HelpTargetForKeyword(u"options.numbering"_s);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->anchor, u"numbering"_s);
    EXPECT_FALSE(HelpTargetForKeyword(u"a.b.c"_s));
    target = HelpTargetForKeyword(QString());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->page, u"index.html"_s);
}

namespace
{
// Collects what the help code asks to open instead of starting a browser. Returning true tells
// that code the opening worked.
QList<QUrl> openedUrls;
bool recordUrl(const QUrl &url)
{
    openedUrls.append(url);
    return true;
}
} // namespace

TEST(HelpPages, LocalPageWithAnchorOpensThroughAnEscapedRedirect)
{
    QDir home(qEnvironmentVariable("HOME"));
    // The help folder is derived from the program folder, so a program folder under HOME holds an
    // empty options.html for the offline path to find.
    home.mkpath(u"prog/help_files"_s);
    setProgramFolder(home.filePath(u"prog"_s));
    const QString local = GetHelpFolder() + u"options.html"_s;
    QFile page(local);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    setUrlOpener(&recordUrl);
    openedUrls.clear();
    setIsOnline(false);
    // Offline, a page with an anchor opens through a redirect file that the code writes. The
    // anchor here holds both quotes and angle brackets, so the checks below can see them escaped.
    ASSERT_TRUE(OpenHelpTarget({u"options.html"_s, u"a'b\"<x>"_s}));
    ASSERT_EQ(openedUrls.size(), 1);
    const QString redirect = openedUrls.constFirst().toLocalFile();
    EXPECT_TRUE(redirect.startsWith(GetTempDataFolder())) << "the redirect lives in our own folder";
    QFile written(redirect);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains(u"URL='file://"_s));
    EXPECT_FALSE(html.contains(u"a'b"_s)) << "the quote must not end the attribute";
    EXPECT_FALSE(html.contains(u"<x>"_s));

    // Online, the same page goes to the https site instead, and the checks read no redirect file.
    setIsOnline(true);
    openedUrls.clear();
    ASSERT_TRUE(OpenHelpTarget({u"options.html"_s, u"numbering"_s}));
    EXPECT_EQ(openedUrls.constFirst().scheme(), u"https"_s);
    EXPECT_TRUE(openedUrls.constFirst().path().endsWith(u"/docs/durvan/options.html"_s));
    // Puts back the offline flag and the default opener, so later tests open nothing through the
    // recorder.
    setIsOnline(false);
    setUrlOpener(nullptr);
}

TEST(SafeName, RefusesNamesThatLeaveTheirFolder)
{
    // Empty names, the parent folder, separators of either kind, absolute paths and even two dots
    // inside a name are all refused. A Persian name with a space and a dot is kept as given.
    for (const QString &bad : {u""_s, u".."_s, u"../x"_s, u"a/b"_s, u"a\\b"_s, u"/etc"_s, u"a..b"_s})
        EXPECT_FALSE(SafeName::make(bad).ok()) << bad.toStdString();
    const auto good = SafeName::make(u"فاکتور 12.qkf"_s);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.value().text(), u"فاکتور 12.qkf"_s);
}
