#pragma once

#include <initializer_list>
#include <optional>

#include <QObject>
#include <QString>

// The first-run wizard without its window: which of the two settings the program cannot do
// without are missing, and how Next and Back walk the pages that ask for them.
class RequestsTypes
{
    Q_GADGET
public:
    enum class TRequestPages
    {
        rpDarkMode,
        rpUserRootFolder
    };
    Q_ENUM(TRequestPages)
};
using TRequestPages = RequestsTypes::TRequestPages;

// A set of pages, walked in the enumeration's order.
class TRequestsPage
{
public:
    TRequestsPage() = default;
    TRequestsPage(std::initializer_list<TRequestPages> pages);

    bool contains(TRequestPages page) const { return (m_bits & bit(page)) != 0; }
    void insert(TRequestPages page) { m_bits |= bit(page); }
    bool isEmpty() const { return m_bits == 0; }
    std::optional<TRequestPages> first() const;
    // The first page of the set after that one, and the last before it.
    std::optional<TRequestPages> after(TRequestPages page) const;
    std::optional<TRequestPages> before(TRequestPages page) const;
    bool operator==(const TRequestsPage &) const = default;

private:
    static unsigned bit(TRequestPages page) { return 1u << static_cast<unsigned>(page); }
    unsigned m_bits = 0;
};

class RequestsWizard
{
public:
    // The buttons as the current page wants them.
    struct Status
    {
        QString nextCaption;
        bool backEnabled = false;
        bool nextEnabled = true;
    };

    // An empty set changes nothing; otherwise its first page becomes current.
    void SetWizardPages(TRequestsPage pages);
    void SetWizardPage(TRequestPages page) { FPage = page; }
    TRequestPages page() const { return FPage; }
    TRequestsPage pages() const { return FPages; }
    // themeChosen: either theme button is checked.
    Status status(bool themeChosen) const;
    // Goes to the next page; false when there is none and the wizard closes.
    bool next();
    // Goes to the previous page, if there is one.
    void back();

private:
    TRequestPages FPage = TRequestPages::rpDarkMode;
    TRequestsPage FPages;
};

namespace Durvan
{
// The pages a profile still needs, read from its main settings file: the theme page while no
// theme is stored, the folder page while no folder (or a blank one) is stored. A file that
// cannot be read holds neither.
TRequestsPage RequestPagesNeeded(const QString &optionsIniPath);
// The folder the wizard proposes for the customers' files.
QString DefaultCustsRootPath();
// The settings keys the two pages store, from the settings tables.
QString DarkModeSettingKey();
QString CustsRootPathSettingKey();
} // namespace Durvan
