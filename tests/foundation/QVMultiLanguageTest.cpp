/*
 * Tests two things. First, how TQVLanguage and TQVUIDirection parse language codes and direction
 * words. Second, how TQVMultiLanguage lists .qvl files, loads one, translates a key by form
 * section with Default as the fallback, and replaces __key__ placeholders. Each test writes its
 * files into its own temporary folder. Loading has two modes: one reads only the header, and the
 * other also replaces the translations.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/QVLanguage.h"
#include "foundation/QVMultiLanguage.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// 35 characters long. Stored keys are cut to 30 characters on load, but lookups are not cut, so
// only KEY35.left(30) finds the entry.
const QString KEY35 = u"k234567890123456789012345678901234"_s + u"5"_s;
} // namespace

TEST(TQVLanguage, ReadsCodesAndDirections)
{
    struct Case
    {
        QString text;
        TQVLanguageType type;
        TQVUIDirectionType direction;
    };
    // Codes are trimmed and compared without regard to case. Unknown or empty codes fall back to
    // Farsi, and the direction follows the language.
    const Case cases[] = {
        {u" EN "_s, TQVLanguageType::lnEnglish, TQVUIDirectionType::udLTR},
        {u"de"_s, TQVLanguageType::lnFarsi, TQVUIDirectionType::udRTL},
        {u"Ar"_s, TQVLanguageType::lnArabic, TQVUIDirectionType::udRTL},
        {u""_s, TQVLanguageType::lnFarsi, TQVUIDirectionType::udRTL},
    };
    for (const Case &c : cases)
    {
        const TQVLanguage language(c.text);
        EXPECT_EQ(language.LanguageType, c.type) << qPrintable(c.text);
        EXPECT_EQ(language.UIDirectionType.UIDirectionType, c.direction) << qPrintable(c.text);
    }
    EXPECT_TRUE(TQVLanguage(u"fa"_s) == TQVLanguage(TQVLanguageType::lnFarsi));
    EXPECT_FALSE(TQVLanguage(u"en"_s) == TQVLanguage(u"ar"_s));
    // Arabic's ordinal is 2.
    EXPECT_EQ(TQVLanguage(u"ar"_s).ordinal(), 2);

    EXPECT_EQ(TQVUIDirection(u"LTR"_s).UIDirectionType, TQVUIDirectionType::udLTR);
    EXPECT_EQ(TQVUIDirection(u" ltr "_s).BiDiMode(), Qt::LeftToRight);
    // Unknown direction words give RTL, and so does the default constructor.
    EXPECT_EQ(TQVUIDirection(u"sideways"_s).UIDirectionType, TQVUIDirectionType::udRTL);
    EXPECT_EQ(TQVUIDirection(u"rtl"_s).BiDiMode(), Qt::RightToLeft);
    EXPECT_EQ(TQVUIDirection().BiDiMode(), Qt::RightToLeft);
}

TEST(TQVMultiLanguage, ListsLanguageFilesWithTheirHeaders)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The files cover Info in upper and lower case, a missing DisplayName, no Info section, a
    // hidden file, a non-.qvl file and a folder named like one. Only the four plain .qvl files are
    // listed, in name order.
    writeText(folder + u"a-upper.qvl"_s, u"[Info]\nDisplayName=English\nVersion=2.1\nDirection=LTR\n"_s);
    writeText(folder + u"b-mixed.qvl"_s, u"[info]\nDisplayName=فارسی\nDirection=Rtl\n"_s);
    writeText(folder + u"c-none.qvl"_s, u"[Info]\nFontName=Vazir\n"_s);
    writeText(folder + u"d-noinfo.qvl"_s, u"[Default]\nbtnOK=OK\n"_s);
    writeText(folder + u".hidden.qvl"_s, u"[Info]\nDisplayName=Hidden\n"_s);
    writeText(folder + u"other.txt"_s, u"[Info]\n"_s);
    QDir(dir.path()).mkdir(u"folder.qvl"_s);

    TQVMultiLanguage manager;
    ASSERT_TRUE(manager.LoadLanguageList(folder));
    // Absent fields get defaults: the file name for DisplayName, 1.0 for Version and rtl for the
    // direction. A file with no Info section gets an empty name and version and ltr.
    const TQVLANGFileInfoList expected{
        {folder + u"a-upper.qvl"_s, u"English"_s, u"2.1"_s, u"ltr"_s},
        // Fault fixed: the direction is read without regard to letter case.
        {folder + u"b-mixed.qvl"_s, u"فارسی"_s, u"1.0"_s, u"rtl"_s},
        {folder + u"c-none.qvl"_s, u"c-none.qvl"_s, u"1.0"_s, u"rtl"_s},
        {folder + u"d-noinfo.qvl"_s, QString(), QString(), u"ltr"_s},
    };
    EXPECT_EQ(manager.LangList, expected);
    EXPECT_FALSE(manager.Loaded()); // listing reads nothing into the manager itself

    TQVMultiLanguage empty;
    empty.LangList.append(TQVLANGFileInfo{});
    // A missing folder returns false and clears the entry that was already in the list.
    EXPECT_FALSE(empty.LoadLanguageList(folder + u"missing/"_s));
    EXPECT_TRUE(empty.LangList.isEmpty());
}

TEST(TQVMultiLanguage, TranslatesFromTheFormSectionThenDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"en.qvl"_s);
    writeText(path, u"[Info]\nFontName=Vazir\nFontSize=11\n[Default]\nbtnOK=OK\nbtnCancel=Cancel\n"
                    "[frmOptions]\nBTNOK=Apply\n"_s
                        + KEY35 + u"=long\n"_s);
    TQVMultiLanguage manager;
    // Before anything is loaded, Translate returns the default it was given.
    EXPECT_EQ(manager.Translate(u"btnOK"_s, u"frmOptions"_s, u"def"_s), u"def"_s); // nothing loaded
    manager.LoadLanguageDataFromFile(dir.filePath(u"missing.qvl"_s), false);
    EXPECT_FALSE(manager.Loaded());
    manager.LoadLanguageDataFromFile(path, false);
    ASSERT_TRUE(manager.Loaded());
    EXPECT_EQ(manager.FontName(), u"Vazir"_s);
    EXPECT_EQ(manager.FontSize(), 11);
    // This file has no Direction, so right-to-left applies.
    EXPECT_EQ(manager.BidiMode(), Qt::RightToLeft);

    struct Case
    {
        QString key;
        QString section;
        QString expected;
    };
    // The lookup tries the form section first, matching section and key without regard to case,
    // then Default, then the default passed in.
    const Case cases[] = {
        {u"btnOK"_s, u"FRMOPTIONS"_s, u"Apply"_s}, {u"btnCancel"_s, u"frmOptions"_s, u"Cancel"_s},
        {u"btnOK"_s, u"default"_s, u"OK"_s},       {u"btnOK"_s, u"frmOther"_s, u"OK"_s},
        {u"nothing"_s, u"frmOptions"_s, u"def"_s}, {KEY35.left(30), u"frmOptions"_s, u"long"_s},
        {KEY35, u"frmOptions"_s, u"def"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(manager.Translate(c.key, c.section, u"def"_s), c.expected) << qPrintable(c.key);
}

TEST(TQVMultiLanguage, ReplacesPlaceholders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fa.qvl"_s);
    writeText(path, u"[Default]\nbtnOK=تایید\na__b=AB\n"_s + KEY35.left(30) + u"=cut\n[frmMain]\nbtnOK=باشه\n"_s);
    TQVMultiLanguage manager;
    manager.LoadLanguageDataFromFile(path, false);
    struct Case
    {
        QString form;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {u"frmOther"_s, u"__btnOK__"_s, u"تایید"_s},
        {u"frmMain"_s, u"[__btnOK__] و __btnOK__"_s, u"[باشه] و باشه"_s},
        {u"frmOther"_s, u"__ab__"_s, u"__ab__"_s},
        {u"frmOther"_s, u"__a__b__"_s, u"AB"_s},
        {u"frmOther"_s, u"__unknown__!"_s, u"!"_s},
        {u"frmOther"_s, u"__"_s + KEY35 + u"__"_s, QString()},
        {u"frmOther"_s, u"plain text"_s, u"plain text"_s},
    };
    // The current form's section comes first. __a__b__ matches the key a__b and an unknown key is
    // removed, but __ab__ stays as written. A 35-character key gives empty text even though its
    // 30-character form is in the file.
    for (const Case &c : cases)
    {
        manager.setCurForm(c.form);
        EXPECT_EQ(manager.ReplacePlaceholders(c.text), c.expected) << qPrintable(c.text);
    }
}

TEST(TQVMultiLanguage, HeaderOnlyReadKeepsTheTranslations)
{
    QTemporaryDir dir;
    writeText(dir.filePath(u"one.qvl"_s), u"[Info]\nDisplayName=One\n[Default]\nk1=first\n"_s);
    writeText(dir.filePath(u"two.qvl"_s), u"[Info]\nDisplayName=Two\nDirection=ltr\n[Default]\nk1=second\n"_s);
    TQVMultiLanguage manager;
    manager.LoadLanguageDataFromFile(dir.filePath(u"one.qvl"_s), false);
    // The second load, with true, reads only the header: the name and direction change, but the
    // translations from one.qvl remain.
    manager.LoadLanguageDataFromFile(dir.filePath(u"two.qvl"_s), true);
    EXPECT_EQ(manager.DisplayName(), u"Two"_s);
    EXPECT_EQ(manager.BidiMode(), Qt::LeftToRight);
    EXPECT_EQ(manager.Translate(u"k1"_s, u"Default"_s, QString()), u"first"_s);
    manager.LoadLanguageDataFromFile(dir.filePath(u"two.qvl"_s), false);
    EXPECT_EQ(manager.Translate(u"k1"_s, u"Default"_s, QString()), u"second"_s);
}
