/*
 * Decides which first-run pages a profile still needs and steps a wizard through them.
 * TRequestsPage keeps pages as bits, one per enumerator, and walks them in ALL_PAGES order.
 * RequestsWizard holds such a set with the current page, and its next, back and status calls use
 * the set's after and before lookups. SetWizardPages must receive the set before the walk starts,
 * or the current page stays the default theme page.
 */
#include "toolwindows/RequestsWizard.h"

#include <QDir>

#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Listed in ascending enumerator order, which after() and before() rely on when they compare with
// > and <.
constexpr TRequestPages ALL_PAGES[] = {TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder};
} // namespace

TRequestsPage::TRequestsPage(std::initializer_list<TRequestPages> pages)
{
    for (TRequestPages page : pages)
        insert(page);
}

std::optional<TRequestPages> TRequestsPage::first() const
{
    for (TRequestPages page : ALL_PAGES)
    {
        if (contains(page))
            return page;
    }
    return std::nullopt;
}

std::optional<TRequestPages> TRequestsPage::after(TRequestPages current) const
{
    for (TRequestPages page : ALL_PAGES)
    {
        if (page > current && contains(page))
            return page;
    }
    return std::nullopt;
}

std::optional<TRequestPages> TRequestsPage::before(TRequestPages current) const
{
    // Overwritten on each match, so the last match in ascending order wins, which is the nearest
    // page below current; e.g. from rpUserRootFolder with both pages in the set it yields
    // rpDarkMode.
    std::optional<TRequestPages> found;
    for (TRequestPages page : ALL_PAGES)
    {
        if (page < current && contains(page))
            found = page;
    }
    return found;
}

void RequestsWizard::SetWizardPages(TRequestsPage pages)
{
    if (pages.isEmpty())
        return;
    FPages = pages;
    // The dereference holds because the set is non-empty and insert only ever adds enumerators
    // listed in ALL_PAGES.
    FPage = *pages.first();
}

RequestsWizard::Status RequestsWizard::status(bool themeChosen) const
{
    Status status;
    status.nextCaption = Durvan::ToolWindowTexts::WizardNext();
    if (FPage == TRequestPages::rpDarkMode)
    {
        status.backEnabled = false;
        // Next stays off until a theme is picked.
        status.nextEnabled = themeChosen;
    }
    else
    {
        // Any other page is the folder page, the last one, so Next finishes; Back is on only when
        // the theme page is in the set, so a set of just the folder page leaves Back off.
        status.nextCaption = Durvan::ToolWindowTexts::WizardFinish();
        status.backEnabled = FPages.contains(TRequestPages::rpDarkMode);
        status.nextEnabled = true;
    }
    return status;
}

bool RequestsWizard::next()
{
    const std::optional<TRequestPages> page = FPages.after(FPage);
    if (!page)
        return false;
    FPage = *page;
    return true;
}

void RequestsWizard::back()
{
    if (const std::optional<TRequestPages> page = FPages.before(FPage))
        FPage = *page;
}

namespace Durvan
{
TRequestsPage RequestPagesNeeded(const QString &optionsIniPath)
{
    const QString section = SettingsSection();
    TRequestsPage pages;
    if (!IniValueExists(optionsIniPath, section, DarkModeSettingKey()))
        pages.insert(TRequestPages::rpDarkMode);
    const QString folderKey = CustsRootPathSettingKey();
    QString folder;
    // The folder page is needed when the key is missing, or when it reads as blank after trimming;
    // a failed read of an existing key adds nothing.
    if (!IniValueExists(optionsIniPath, section, folderKey)
        || (ReadIniValue(optionsIniPath, section, folderKey, QString(), folder) && folder.trimmed().isEmpty()))
        pages.insert(TRequestPages::rpUserRootFolder);
    return pages;
}

QString DefaultCustsRootPath()
{
    // The fixed folder name is appended under the user's home directory, e.g. a home of /home/u
    // gives /home/u/ followed by that name.
    return QDir::homePath() + u"/DurvanDocs"_s;
}

QString DarkModeSettingKey()
{
    return DarkModeSettingsKey().key;
}

QString CustsRootPathSettingKey()
{
    return CustomersRootFolderSettingsKey().key;
}
} // namespace Durvan
