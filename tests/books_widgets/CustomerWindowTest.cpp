#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "WidgetTestSupport.h"
#include "books/CustomerFields.h"
#include "books/CustomerListModel.h"
#include "books/widgets/BooksControls.h"
#include "books/widgets/UnitfrmCust.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDBCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "support/TempHome.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// The invoice window's customer name with its caption label, which follows our captions.
class FakeMainWindow final : public QWidget
{
public:
    // The label's buddy is the edit, which lets the sheet tests see the edit hidden and shown
    // together with the label.
    FakeMainWindow()
    {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(u"edtCustName"_s);
        auto *label = new QLabel(u"x"_s, this);
        label->setObjectName(u"lblCustName"_s);
        label->setBuddy(edit);
    }

    QLabel *label() const { return findChild<QLabel *>(u"lblCustName"_s); }
    QWidget *control(const QString &name) const { return findChild<QWidget *>(name); }
};

// An empty mobile stays empty instead of being stored with its bar. Every record built here has
// the same address, so the handed-over address can be checked.
CustomerRecord customer(const QString &code, const QString &name, const QString &mobile = QString(),
                        const QString &kind = QString())
{
    CustomerRecord record;
    record.CustCode = code;
    record.CustName = name;
    record.CustMobile = mobile.isEmpty() ? QString() : StoredPhone(mobile);
    record.CustType = kind;
    record.CustAdr = u"خیابان یک"_s;
    return record;
}

class CustomerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetTest::useProgramFont();
        TCustWindowHost host;
        host.takeCustomer = [this](const QHash<QString, QString> &fields) { handed = fields; };
        host.orderIndex = [this] { return orderTag; };
        host.setOrderIndex = [this](int tag) { orderTag = tag; };
        window = std::make_unique<TfrmCust>(host, home.filePath(u"qdata.db3"_s));
        FollowFieldCaptions(window->fieldCaptions(), {mainWindow.label()});
    }
    // Clearing the answerer stops a later show from running a lambda that refers to this test's
    // locals.
    void TearDown() override { TfrmCust::setModalAnswerer({}); }

    // The book is opened, filled and closed again, so each check starts with the connection
    // closed, as several tests assert afterwards.
    void addCustomers(const QList<CustomerRecord> &records)
    {
        ASSERT_TRUE(window->book().open());
        for (const CustomerRecord &record : records)
            ASSERT_TRUE(window->book().insert(record));
        window->CloseConnection();
    }
    // Lists every stored customer by ascending code as code=name=stored mobile. For example,
    // customer 2 with mobile 0912 gives "2=<name>=|0912", with the bar still on the mobile.
    QStringList storedCodes()
    {
        EXPECT_TRUE(window->book().open());
        QStringList codes;
        const Result<QList<CustomerRecord>> found = window->book().search(QString(), CustomerSort::CodeAscending);
        for (const CustomerRecord &record : found.value())
            codes.append(record.CustCode + u'=' + record.CustName + u'=' + record.CustMobile);
        window->CloseConnection();
        return codes;
    }
    template <typename T>
    T *child(const QString &name) const
    {
        return window->findChild<T *>(name);
    }

    DurvanTest::TempHome home;
    FakeMainWindow mainWindow;
    // What the invoice was handed last.
    QHash<QString, QString> handed;
    int orderTag = 0;
    std::unique_ptr<TfrmCust> window;
};

TEST_F(CustomerWindow, QuickSearchHandsOneCustomerToTheInvoiceControls)
{
    // Written before the civil partnership's name was spelt right.
    CustomerRecord partner = customer(u"C7"_s, u"شرکت نمونه"_s, u"09351112233"_s, u"مشاکرت مدنی"_s);
    partner.CustTell = StoredPhone(u"02155"_s);
    partner.CustCompany = u"نمونه"_s;
    addCustomers({partner, customer(u"B1"_s, u"دیگری"_s)});

    // Only one customer matches C7, so no list opens and the record is handed over at once.
    // Telephone and mobile arrive without their bar.
    EXPECT_TRUE(window->AutoSreach(u"C7"_s));
    EXPECT_EQ(handed.value(u"CustCode"_s), u"C7"_s);
    EXPECT_EQ(handed.value(u"CustName"_s), u"شرکت نمونه"_s);
    EXPECT_EQ(handed.value(u"CustMobile"_s), u"09351112233"_s);
    EXPECT_EQ(handed.value(u"CustTell"_s), u"02155"_s);
    EXPECT_EQ(handed.value(u"CustCompany"_s), u"نمونه"_s);
    // The kind is handed over as the window's third listed kind, not in the spelling the book
    // holds.
    EXPECT_EQ(handed.value(u"CustType"_s), CustomerKinds().at(2));
    EXPECT_EQ(handed.value(u"CustAdr"_s), u"خیابان یک"_s);
    // The window's own shown mobile lacks the bar; the connection is closed again.
    EXPECT_EQ(child<QLineEdit>(u"edtCustMobile"_s)->text(), u"09351112233"_s);
    EXPECT_FALSE(window->book().isOpen());

    // A kind the window does not list goes over as no kind.
    addCustomers({customer(u"K9"_s, u"بی نوع"_s, QString(), u"?"_s)});
    EXPECT_TRUE(window->AutoSreach(u"K9"_s));
    EXPECT_EQ(handed.value(u"CustType"_s), QString());
}

TEST_F(CustomerWindow, QuickSearchByTheNumberOfMatches)
{
    // Codes 100, 200 and 201 are stored. The text "20" matches two of them, so the list opens with
    // two rows, and its second row is 201.
    addCustomers({customer(u"100"_s, u"الف"_s), customer(u"200"_s, u"ب"_s), customer(u"201"_s, u"پ"_s)});
    // How the user answers the list that opens: the second row is chosen, or nothing.
    enum class Pick
    {
        None,
        CtrlEnter,
        EnterOnTheList,
        DoubleClick
    };
    struct Case
    {
        const char *what;
        QString text;
        Pick pick;
        bool answer;
        bool listOpened;
        QString handedCode;
    };
    // answer is AutoSreach's result. It is true only for a single match or a picked row; no match
    // and a cancelled list both give false with nothing handed over.
    const Case cases[] = {
        {"no match", u"999"_s, Pick::None, false, false, QString()},
        {"one match", u"100"_s, Pick::None, true, false, u"100"_s},
        {"two, picked with Ctrl+Enter", u"20"_s, Pick::CtrlEnter, true, true, u"201"_s},
        {"two, Enter on the list", u"20"_s, Pick::EnterOnTheList, true, true, u"201"_s},
        {"two, double-click on the row", u"20"_s, Pick::DoubleClick, true, true, u"201"_s},
        {"two, cancelled", u"20"_s, Pick::None, false, true, QString()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        handed.clear();
        bool opened = false;
        // The answerer runs while the list is shown modally. Each way of picking must close it and
        // leave it in select mode with the select button visible.
        TfrmCust::setModalAnswerer([&](TfrmCust &shown) {
            opened = true;
            EXPECT_EQ(shown.CustFormMode(), TCustFormMode::cmSelect);
            EXPECT_TRUE(shown.findChild<QWidget *>(u"btnSelect"_s)->isVisible());
            EXPECT_EQ(shown.model().rowCount(), 2);
            if (c.pick == Pick::None)
                return;
            // Row 1 is made current first, so each pick below chooses code 201.
            shown.setCurrentRow(1);
            auto *list = shown.findChild<QTableView *>(u"dbgrd1"_s);
            ASSERT_TRUE(list);
            if (c.pick == Pick::CtrlEnter)
                QTest::keyClick(&shown, Qt::Key_Return, Qt::ControlModifier);
            else if (c.pick == Pick::EnterOnTheList)
            {
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Return);
            }
            else
            {
                // The row's centre is clicked and then double-clicked, both on the viewport where
                // the list takes mouse input.
                const QPoint row = list->visualRect(list->currentIndex()).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
            }
            EXPECT_FALSE(shown.isVisible());
        });
        // Whatever the outcome, the window must close the book again before returning.
        EXPECT_EQ(window->AutoSreach(c.text), c.answer);
        EXPECT_EQ(opened, c.listOpened);
        EXPECT_EQ(handed.value(u"CustCode"_s), c.handedCode);
        EXPECT_FALSE(window->book().isOpen());
    }
}

TEST_F(CustomerWindow, SearchMatchesQuotesLiterallyAndFollowsTheOrder)
{
    // The apostrophe must match as a character. "O'" finds customers 1 and 3 but not "Oneil", and
    // customer 1 comes first in the starting order.
    addCustomers({customer(u"1"_s, u"O'Neil"_s), customer(u"2"_s, u"Oneil"_s), customer(u"3"_s, u"ب O'Hara"_s)});
    TfrmCust::setModalAnswerer([this](TfrmCust &shown) {
        child<QLineEdit>(u"edtSearch"_s)->setText(u"O'"_s);
        QTest::keyClick(child<QLineEdit>(u"edtSearch"_s), Qt::Key_Return);
        ASSERT_EQ(shown.model().rowCount(), 2);
        EXPECT_EQ(shown.model().record(0).CustCode, u"1"_s);
        // Ordering by name, descending, lists everyone again.
        shown.SetSortTag(3);
        // The sort tag goes back to the host, which stores it in orderTag. In descending name
        // order, the name starting with a Persian letter comes before the Latin ones.
        EXPECT_EQ(orderTag, 3);
        ASSERT_EQ(shown.model().rowCount(), 3);
        EXPECT_EQ(shown.model().record(0).CustCode, u"3"_s);
        EXPECT_TRUE(child<QAction>(u"mnuSortNameD"_s)->isChecked());
    });
    window->ShowModalWithMode(TCustFormMode::cmManage);
    // In manage mode the select button stays hidden.
    EXPECT_FALSE(child<QWidget>(u"btnSelect"_s)->isVisible());
}

TEST_F(CustomerWindow, NewRecordIsWrittenOnSaveAndDroppedOnEscape)
{
    addCustomers({customer(u"1"_s, u"قدیمی"_s)});
    TfrmCust::setModalAnswerer([this](TfrmCust &shown) {
        // F5 starts a new record after the single stored one, so it is pending at row 1. F6 then
        // saves it.
        QTest::keyClick(&shown, Qt::Key_F5);
        EXPECT_EQ(shown.model().pendingRow(), 1);
        child<QLineEdit>(u"dbedtCustCode"_s)->setText(u"2"_s);
        child<QLineEdit>(u"dbedtCustName"_s)->setText(u"تازه"_s);
        QTest::keyClicks(child<QLineEdit>(u"edtCustMobile"_s), u"0912"_s);
        // The typed mobile reaches the hidden bound edit behind its bar.
        EXPECT_EQ(child<QLineEdit>(u"dbedtCustMobile"_s)->text(), u"|0912"_s);
        QTest::keyClick(&shown, Qt::Key_F6);
        EXPECT_FALSE(shown.model().hasPendingChanges());

        // A second new record, left with Escape and not saved when asked, is not kept.
        QTest::keyClick(&shown, Qt::Key_F5);
        child<QLineEdit>(u"dbedtCustCode"_s)->setText(u"3"_s);
        // Escape with an unsaved new record asks one question, which the recorder answers No. That
        // drops code 3 and closes the window with cancel.
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    WidgetTest::DialogRecorder dialogs;
    dialogs.answers = {{u"btnNo"_s, {}}};
    EXPECT_EQ(window->ShowModalWithMode(TCustFormMode::cmManage), mrCancel);
    EXPECT_EQ(dialogs.captions.size(), 1);
    // Only the original customer and the saved one remain, the latter with its mobile stored
    // behind the bar.
    EXPECT_EQ(storedCodes(), QStringList({u"1=قدیمی="_s, u"2=تازه=|0912"_s}));
}

// The field being typed in has not handed its text over: a click on Save takes no focus from it,
// and must still save what it shows; closing the window must ask rather than drop it.
TEST_F(CustomerWindow, WhatIsBeingTypedIsSavedAtOnceOrAskedAboutOnClosing)
{
    enum class Then
    {
        SaveClicked,
        Escape,
        CancelClicked
    };
    struct Case
    {
        const char *what;
        QString field; // typed into with the focus in it; none: nothing typed
        QString typed;
        Then then;
        QString answer; // the button the question is answered with; none: no question
        QString column; // what the book keeps of the customer afterwards
        QString kept;
        bool closed;
    };
    // Each case starts from a book emptied and refilled with a single customer 1. The typed text
    // is a changed name, mobile or address, or the name's own text typed again.
    const QString name = u"dbedtCustName"_s;
    const Case cases[] = {
        {"name, Save clicked", name, u"الف۲"_s, Then::SaveClicked, {}, u"CustName"_s, u"الف۲"_s, false},
        {"mobile, Save clicked",
         u"edtCustMobile"_s,
         u"0912"_s,
         Then::SaveClicked,
         {},
         u"CustMobile"_s,
         u"|0912"_s,
         false},
        {"address, Save clicked", u"dbmmoCustAdr"_s, u"کوچه"_s, Then::SaveClicked, {}, u"CustAdr"_s, u"کوچه"_s, false},
        {"name, Escape, saved", name, u"الف۲"_s, Then::Escape, u"btnYes"_s, u"CustName"_s, u"الف۲"_s, true},
        {"name, Escape, dropped", name, u"الف۲"_s, Then::Escape, u"btnNo"_s, u"CustName"_s, u"الف"_s, true},
        {"name, Cancel clicked, kept open", name, u"الف۲"_s, Then::CancelClicked, u"btnCancel"_s, u"CustName"_s,
         u"الف"_s, false},
        {"name typed back as it was, Escape", name, u"الف"_s, Then::Escape, {}, u"CustName"_s, u"الف"_s, true},
        {"nothing typed, Escape", {}, {}, Then::Escape, {}, u"CustName"_s, u"الف"_s, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->book().open());
        ASSERT_TRUE(window->book().deleteAll());
        window->CloseConnection();
        addCustomers({customer(u"1"_s, u"الف"_s)});
        WidgetTest::DialogRecorder dialogs;
        dialogs.answers = {{c.answer, {}}};
        TfrmCust::setModalAnswerer([&](TfrmCust &shown) {
            if (!c.field.isEmpty())
            {
                QWidget *field = child<QWidget>(c.field);
                field->setFocus();
                // Ctrl+A selects the field's text, so the letters sent next replace it. They go as
                // text-only key events, as a Persian keyboard sends them.
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                for (const QChar letter : c.typed)
                {
                    QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(letter), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(letter), Qt::NoModifier);
                }
            }
            // Escape goes to the field being typed in when there is one, and to the window
            // otherwise.
            if (c.then == Then::SaveClicked)
                QTest::mouseClick(child<TQVDBNavigator>(u"FDBNavi"_s)->GetButtons(TNavigateBtn::nbPost),
                                  Qt::LeftButton);
            else if (c.then == Then::CancelClicked)
                QTest::mouseClick(child<QWidget>(u"btnCancel"_s), Qt::LeftButton);
            else
                QTest::keyClick(c.field.isEmpty() ? static_cast<QWidget *>(&shown) : child<QWidget>(c.field),
                                Qt::Key_Escape);
            // Save leaves the window open, and Escape closes it unless the question is cancelled.
            // A question is asked only when the field shows something other than what is stored,
            // so typing the name back unchanged closes without one.
            EXPECT_EQ(!shown.isVisible(), c.closed);
            EXPECT_EQ(dialogs.captions.size(), c.answer.isEmpty() ? 0 : 1);
        });
        window->ShowModalWithMode(TCustFormMode::cmManage);
        ASSERT_TRUE(window->book().open());
        const QList<CustomerRecord> stored = window->book().search(QString(), CustomerSort::CodeAscending).value();
        window->CloseConnection();
        ASSERT_EQ(stored.size(), 1);
        // value() reads the stored record's field by its column name, so each case can name the
        // column it checks.
        EXPECT_EQ(stored.first().value(c.column), c.kept);
    }
}

// The navigator's New leaves the cursor in the new customer's code, as the menu's New does: the
// code typed next went into the search box.
TEST_F(CustomerWindow, TheNavigatorsNewPutsTheCursorInTheCode)
{
    addCustomers({customer(u"1"_s, u"الف"_s)});
    TfrmCust::setModalAnswerer([this](TfrmCust &shown) {
        // The window opens with the focus in the search box. Without the navigator moving it, a
        // code typed next would land there.
        EXPECT_EQ(shown.focusWidget(), child<QWidget>(u"edtSearch"_s));
        QTest::mouseClick(child<TQVDBNavigator>(u"FDBNavi"_s)->GetButtons(TNavigateBtn::nbInsert), Qt::LeftButton);
        EXPECT_EQ(shown.model().pendingRow(), 1);
        EXPECT_EQ(shown.focusWidget(), child<QWidget>(u"dbedtCustCode"_s));
    });
    window->ShowModalWithMode(TCustFormMode::cmManage);
}

TEST_F(CustomerWindow, UpAndDownMoveBetweenRecordsAndAnEditIsPostedOnTheWay)
{
    addCustomers({customer(u"1"_s, u"الف"_s), customer(u"2"_s, u"ب"_s)});
    TfrmCust::setModalAnswerer([this](TfrmCust &shown) {
        EXPECT_EQ(shown.currentRow(), 0);
        auto *name = child<QLineEdit>(u"dbedtCustName"_s);
        name->setText(u"الف۲"_s);
        // Down in the kind combo moves to the next record instead of changing the kind. The name
        // edit on row 0 is posted on the way, which the stored list confirms after the window
        // closes.
        QTest::keyClick(child<QComboBox>(u"dbcmbCustType"_s), Qt::Key_Down);
        EXPECT_EQ(shown.currentRow(), 1);
        EXPECT_EQ(name->text(), u"ب"_s);
        // Up in the search box moves back to the first row.
        QTest::keyClick(child<QLineEdit>(u"edtSearch"_s), Qt::Key_Up);
        EXPECT_EQ(shown.currentRow(), 0);
    });
    window->ShowModalWithMode(TCustFormMode::cmManage);
    EXPECT_EQ(storedCodes().first(), u"1=الف۲="_s);
}

TEST_F(CustomerWindow, MobileListAndDeletingEveryone)
{
    addCustomers({customer(u"1"_s, u"الف"_s, u"09351112233"_s), customer(u"2"_s, u"ب"_s, u"123456789"_s),
                  customer(u"3"_s, u"پ"_s)});
    QStringList lines;
    // Only the first customer's line comes back, as mobile|name. The nine-digit number and the
    // empty mobile are left out, and the book is closed again afterwards.
    window->GetAllMobileNumbers(lines);
    EXPECT_EQ(lines, QStringList({u"09351112233|الف"_s}));
    EXPECT_FALSE(window->book().isOpen());

    {
        // A No to the second question keeps everyone.
        WidgetTest::DialogRecorder script;
        // Deleting everyone asks twice, both times under the same caption. Both answers must be
        // Yes for anything to go.
        script.answers = {{u"btnYes"_s, {}}, {u"btnNo"_s, {}}};
        window->mnuDeleteAllClick();
        EXPECT_EQ(script.captions.value(1), script.captions.value(0));
        EXPECT_EQ(storedCodes().size(), 3);
    }
    WidgetTest::DialogRecorder script;
    script.answers = {{u"btnYes"_s, {}}, {u"btnYes"_s, {}}};
    window->mnuDeleteAllClick();
    EXPECT_TRUE(storedCodes().isEmpty());
}

TEST_F(CustomerWindow, SheetCaptionsHideFieldsUntilTheNextSheetAndRenamesAreKeptPerSheet)
{
    const QString sheetA = home.filePath(u"A.ini"_s);
    const QString sheetB = home.filePath(u"B.ini"_s);
    // "<Hide>" hides a field's caption and control in this window, and also hides the followed
    // label and its buddy in the main window.
    auto *name = child<TCaptionLabel>(u"lblCustName"_s);
    auto *nameEdit = child<QWidget>(u"dbedtCustName"_s);
    window->show();

    window->LoadFields({{u"CustName"_s, u"<Hide>"_s}, {u"CustCode"_s, u"اشتراک"_s}}, sheetA);
    EXPECT_TRUE(name->isHidden());
    EXPECT_TRUE(nameEdit->isHidden());
    EXPECT_TRUE(mainWindow.label()->isHidden());
    EXPECT_TRUE(mainWindow.control(u"edtCustName"_s)->isHidden());
    EXPECT_EQ(child<TCaptionLabel>(u"lblCustCode"_s)->Caption(), u"اشتراک"_s);
    QString read;
    // Reading with true returns the sheet's caption. The field name must match in case, so the
    // lower-case name fails.
    EXPECT_TRUE(window->GetSetCapByName(u"CustCode"_s, true, read));
    EXPECT_EQ(read, u"اشتراک"_s);
    EXPECT_FALSE(window->GetSetCapByName(u"custcode"_s, true, read));

    // The user's own caption on sheet A goes into its settings and beats the sheet's.
    {
        WidgetTest::DialogRecorder script;
        script.answers = {{u"btnOk"_s, u"کد مشتری"_s}};
        // The rename's input box is filled with the new caption and answered with OK.
        window->RenameCaption(child<TCaptionLabel>(u"lblCustCode"_s));
    }
    TQVIniFiles stored;
    ASSERT_TRUE(stored.LoadFromFile(sheetA));
    QString kept;
    // The rename is kept in sheet A's ini under FormCustCap, keyed by the label's name and
    // ".Caption".
    stored.ReadString(u"FormCustCap"_s, u"lblCustCode.Caption"_s, QString(), kept);
    EXPECT_EQ(kept, u"کد مشتری"_s);

    // A sheet with no captions brings back every default and shows the hidden fields again, in
    // this window and in the followed main window.
    window->LoadFields({}, sheetB);
    EXPECT_FALSE(name->isHidden());
    EXPECT_FALSE(nameEdit->isHidden());
    EXPECT_FALSE(mainWindow.label()->isHidden());
    EXPECT_FALSE(mainWindow.control(u"edtCustName"_s)->isHidden());
    EXPECT_EQ(mainWindow.label()->text(), CustomerDefaultCaption(u"CustName"_s));
    EXPECT_EQ(child<TCaptionLabel>(u"lblCustCode"_s)->Caption(), CustomerDefaultCaption(u"CustCode"_s));

    // Back on sheet A, the user's rename kept there wins over the sheet's own caption for the
    // code.
    window->LoadFields({{u"CustCode"_s, u"اشتراک"_s}}, sheetA);
    EXPECT_EQ(child<TCaptionLabel>(u"lblCustCode"_s)->Caption(), u"کد مشتری"_s);
}

TEST_F(CustomerWindow, SheetCaptionWritesGoThroughTheCaptionsTheLabelsFollow)
{
    // A second window with a book of its own, and no invoice window at all.
    TfrmCust alone(TCustWindowHost{}, home.filePath(u"alone.db3"_s));
    alone.show();
    auto *code = alone.findChild<TCaptionLabel *>(u"lblCustCode"_s);
    QString value = u"<Hide>"_s;
    // Writing with false and "<Hide>" hides the label and its buddy, and the captions mark the
    // label as not shown. Writing a caption afterwards shows it again.
    ASSERT_TRUE(alone.GetSetCapByName(u"CustCode"_s, false, value));
    EXPECT_TRUE(code->isHidden());
    EXPECT_TRUE(code->buddy()->isHidden());
    EXPECT_FALSE(alone.fieldCaptions().isShown(u"lblCustCode"_s));

    value = u"اشتراک"_s;
    ASSERT_TRUE(alone.GetSetCapByName(u"CustCode"_s, false, value));
    EXPECT_FALSE(code->isHidden());
    EXPECT_EQ(code->Caption(), u"اشتراک"_s);

    // The seller captions are kept here too, though no seller page shows them.
    value = u"تلفن دفتر"_s;
    // ComTell is accepted and read back, and its caption is stored under the label name
    // lblComTell.
    ASSERT_TRUE(alone.GetSetCapByName(u"ComTell"_s, false, value));
    QString read;
    ASSERT_TRUE(alone.GetSetCapByName(u"ComTell"_s, true, read));
    EXPECT_EQ(read, u"تلفن دفتر"_s);
    EXPECT_EQ(alone.fieldCaptions().caption(u"lblComTell"_s), u"تلفن دفتر"_s);
    // The window of the fixture keeps its own.
    ASSERT_TRUE(window->GetSetCapByName(u"CustCode"_s, true, read));
    EXPECT_EQ(read, CustomerDefaultCaption(u"CustCode"_s));
}

TEST_F(CustomerWindow, PicturesInBothThemes)
{
    // Two customers are shown in each theme with the first row current. Each picture must be at
    // least 750 pixels wide, right-to-left, and free of clipped text.
    addCustomers({customer(u"1001"_s, u"محمد رضایی"_s, u"09121234567"_s), customer(u"1002"_s, u"شرکت آلفا"_s)});
    for (const bool dark : {false, true})
    {
        SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        TfrmCust::setModalAnswerer([dark](TfrmCust &shown) {
            shown.setCurrentRow(0);
            QApplication::processEvents();
            const QImage picture = WidgetTest::picture(shown, dark ? u"customers-dark"_s : u"customers-light"_s);
            EXPECT_GE(picture.width(), 750);
            EXPECT_EQ(shown.layoutDirection(), Qt::RightToLeft);
            EXPECT_EQ(WidgetTest::clippedTexts(&shown), QStringList());
        });
        window->ShowModalWithMode(TCustFormMode::cmSelect);
    }
    // The white theme is restored so later tests start from the same look as the others.
    SetApplicationTheme(TQVTheme::mtWhite);
}
// Whether any pixel of the picture is the colour, give or take a little for the font's smoothing.
bool showsColour(const QImage &picture, const QColor &colour)
{
    // Converting to RGB32 lets every pixel be read the same way. A pixel matches when its summed
    // channel differences stay under 24: text (40,40,40) against a pixel (48,44,50) gives 8+4+10 =
    // 22, which is a match.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
        {
            const QColor pixel = rgb.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 24)
                return true;
        }
    return false;
}

// With no customer yet, the navigator's delete, save and drop buttons are disabled; a person must
// see that: their captions are drawn faded, not in the text colour of the buttons that work.
TEST_F(CustomerWindow, DisabledNavigatorButtonsLookDisabledInBothThemes)
{
    // One recorder spans both themes. Its empty message list at the end shows that clicking the
    // disabled buttons opened no box.
    WidgetTest::DialogRecorder dialogs;
    for (const bool dark : {false, true})
    {
        SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        TfrmCust::setModalAnswerer([dark](TfrmCust &shown) {
            QApplication::processEvents();
            const auto *navigator = shown.findChild<TQVDBNavigator *>(u"FDBNavi"_s);
            ASSERT_NE(navigator, nullptr);
            QToolButton *working = navigator->GetButtons(TNavigateBtn::nbInsert);
            // The active ButtonText colour of the enabled New button is the reference that
            // disabled captions must not show.
            const QColor text = working->palette().color(QPalette::Active, QPalette::ButtonText);
            ASSERT_TRUE(working->isEnabled());
            EXPECT_TRUE(showsColour(working->grab().toImage(), text)) << (dark ? "dark" : "light");
            for (const TNavigateBtn kind : {TNavigateBtn::nbDelete, TNavigateBtn::nbPost, TNavigateBtn::nbCancel})
            {
                QToolButton *button = navigator->GetButtons(kind);
                ASSERT_FALSE(button->isEnabled());
                EXPECT_FALSE(showsColour(button->grab().toImage(), text))
                    << button->text().toStdString() << (dark ? " dark" : " light");
                // Clicked anyway, it asks nothing and does nothing.
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // Kept only as a picture of the empty window; nothing is checked on it.
            WidgetTest::picture(shown, dark ? u"customers-empty-dark"_s : u"customers-empty-light"_s);
        });
        window->ShowModalWithMode(TCustFormMode::cmSelect);
    }
    SetApplicationTheme(TQVTheme::mtWhite);
    EXPECT_EQ(dialogs.messages, QStringList());
}
} // namespace

// The list model on its own: one record being edited at a time, as the book's records are.
TEST(CustomerListModel, KeepsOnePendingRecordAndPassesTheModelTester)
{
    // The model is tested straight on the book. The model tester aborts on any inconsistency in
    // the signals or indexes it reports.
    DurvanTest::TempHome home;
    CustomerBook book(home.filePath(u"qdata.db3"_s));
    ASSERT_TRUE(book.open());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"الف"_s)));
    ASSERT_TRUE(book.insert(customer(u"2"_s, u"ب"_s)));
    CustomerListModel model(book);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(model.reload(QString(), CustomerSort::CodeAscending));
    ASSERT_EQ(model.rowCount(), 2);

    const QModelIndex mobile = model.index(0, CustomerListModel::CustMobile);
    ASSERT_TRUE(model.setData(mobile, u"0912"_s));
    EXPECT_EQ(model.data(mobile).toString(), u"0912"_s);
    // The display role shows the mobile as typed, while StoredRole gives it with the bar the book
    // keeps.
    EXPECT_EQ(model.data(mobile, CustomerListModel::StoredRole).toString(), u"|0912"_s);
    EXPECT_EQ(model.pendingRow(), 0);
    // Changing the second row writes the first.
    ASSERT_TRUE(model.setData(model.index(1, CustomerListModel::CustName), u"ب۲"_s));
    EXPECT_EQ(model.pendingRow(), 1);
    // Editing row 1 posted row 0 first, so the book already finds the new mobile.
    EXPECT_EQ(book.search(u"0912"_s, CustomerSort::CodeAscending).value().size(), 1);
    // cancel drops only row 1's pending edit, so its name reverts to what the book holds.
    model.cancel();
    EXPECT_EQ(model.record(1).CustName, u"ب"_s);

    // A cancelled inserted row disappears. A posted one gets a non-zero id from the book.
    ASSERT_TRUE(model.insertRows(2, 1));
    EXPECT_EQ(model.rowCount(), 3);
    model.cancel();
    EXPECT_EQ(model.rowCount(), 2);
    ASSERT_TRUE(model.insertRows(2, 1));
    ASSERT_TRUE(model.setData(model.index(2, CustomerListModel::CustCode), u"3"_s));
    ASSERT_TRUE(model.post());
    EXPECT_NE(model.record(2).id, 0);
    // Removing row 0 deletes it from the book: three stored minus one leaves two.
    ASSERT_TRUE(model.removeRows(0, 1));
    EXPECT_EQ(book.search(QString(), CustomerSort::CodeAscending).value().size(), 2);
}

// The list reads its cells from rows packed as the book keeps them: each column shows its own
// stored text, telephone and mobile without their bar, the old spelling of a kind in the new.
TEST(CustomerListModel, EveryColumnShowsItsOwnStoredText)
{
    DurvanTest::TempHome home;
    CustomerBook book(home.filePath(u"qdata.db3"_s));
    ASSERT_TRUE(book.open());
    CustomerRecord full;
    // Every column gets its own numbered text, so a cell showing another column's value would
    // fail. Tell, mobile, kind and address are then overwritten with their special cases.
    for (int column = 0; column < CustomerListModel::ColumnCount; ++column)
        full.setValue(CustomerListModel::columnName(column), u"متن "_s + QString::number(column));
    full.CustTell = StoredPhone(u"02155550000"_s);
    full.CustMobile = StoredPhone(u"09121234567"_s);
    full.CustType = u"مشاکرت مدنی"_s;
    // A text this long is searched by the database rather than in memory.
    full.CustAdr = QString(1100, u'x');
    ASSERT_TRUE(book.insert(full));
    ASSERT_TRUE(book.insert(customer(u"2"_s, QString())));

    // Three searches are run: none, column 0's text, and a run of x found only in the long
    // address. Each must list the full record first.
    for (const QString &searchText : {QString(), u"متن 0"_s, QString(1050, u'x')})
    {
        CustomerListModel model(book);
        ASSERT_TRUE(model.reload(searchText, CustomerSort::CodeDescending));
        ASSERT_GE(model.rowCount(), 1);
        const int row = 0; // the full record: its code comes after "2"
        const CustomerRecord stored = book.search(searchText, CustomerSort::CodeDescending).value().at(row);
        for (int column = 0; column < CustomerListModel::ColumnCount; ++column)
        {
            const QString name = CustomerListModel::columnName(column);
            const QModelIndex cell = model.index(row, column);
            // Phone columns are expected without their bar in the display and edit roles. Every
            // other column shows exactly what is stored.
            const QString shown = IsPhoneColumn(name) ? ShownPhone(stored.value(name)) : stored.value(name);
            EXPECT_FALSE(shown.isEmpty()) << column;
            EXPECT_EQ(model.data(cell, CustomerListModel::StoredRole).toString(), stored.value(name)) << column;
            EXPECT_EQ(model.data(cell).toString(), shown) << column;
            EXPECT_EQ(model.data(cell, Qt::EditRole).toString(), shown) << column;
        }
        EXPECT_TRUE(model.record(row) == stored);
        // The old spelling of the kind is shown as the third listed kind, and the mobile without
        // its bar.
        EXPECT_EQ(model.data(model.index(row, CustomerListModel::CustType)).toString(), CustomerKinds().at(2));
        EXPECT_EQ(model.data(model.index(row, CustomerListModel::CustMobile)).toString(), u"09121234567"_s);
    }
}

namespace
{
// Keys as a Persian keyboard sends them: the character as text, with no key code.
void typePersian(QWidget *to, const QString &text)
{
    for (const QChar c : text)
    {
        QTest::sendKeyEvent(QTest::Press, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

// A phone or code typed with Persian digits finds the customers the book holds with ASCII ones,
// and the other way round, in the window's search and in the invoice's quick pick.
TEST_F(CustomerWindow, PersianDigitsFindTheSameCustomersAsAsciiOnes)
{
    // The second customer's code is written in Persian digits. The first and third have ASCII
    // mobiles.
    addCustomers({customer(u"1"_s, u"الف"_s, u"09121112233"_s), customer(u"\u06f0\u06f7\u06f7"_s, u"ب"_s),
                  customer(u"2"_s, u"پ"_s, u"09351112233"_s)});
    // Each search text is paired with the codes it must find. The Persian-digit text must find an
    // ASCII mobile, and the ASCII text must find the Persian-digit code.
    const std::pair<QString, QStringList> cases[] = {
        {u"\u06f0\u06f9\u06f1\u06f2"_s, {u"1"_s}},
        {u"0912"_s, {u"1"_s}},
        {u"077"_s, {u"\u06f0\u06f7\u06f7"_s}},
    };
    TfrmCust::setModalAnswerer([&](TfrmCust &shown) {
        auto *search = child<QLineEdit>(u"edtSearch"_s);
        for (const auto &[text, codes] : cases)
        {
            SCOPED_TRACE(text.toStdString());
            search->clear();
            search->setFocus();
            typePersian(search, text);
            // Return runs the search, so the model holds only the matching rows when they are read
            // back.
            QTest::keyClick(search, Qt::Key_Return);
            QStringList found;
            for (int row = 0; row < shown.model().rowCount(); ++row)
                found.append(shown.model().record(row).CustCode);
            EXPECT_EQ(found, codes);
        }
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    window->ShowModalWithMode(TCustFormMode::cmManage);

    // The invoice's quick pick also matches across digit sets. Here it finds exactly one customer,
    // so code 2 is handed over with no list opened.
    EXPECT_TRUE(window->AutoSreach(u"\u06f0\u06f9\u06f3\u06f5"_s));
    EXPECT_EQ(handed.value(u"CustCode"_s), u"2"_s);
}

// New shows the kind a new customer gets, and Save keeps it.
TEST_F(CustomerWindow, ANewCustomerIsOfTheKindTheWindowShows)
{
    addCustomers({customer(u"1"_s, u"قدیمی"_s, QString(), CustomerKinds().at(1))});
    TfrmCust::setModalAnswerer([this](TfrmCust &shown) {
        auto *kind = child<QComboBox>(u"dbcmbCustType"_s);
        // The combo shows the kind of the current stored customer. F5 then resets it to the first
        // kind, which is what a new customer gets.
        EXPECT_EQ(kind->currentText(), CustomerKinds().at(1));
        QTest::keyClick(&shown, Qt::Key_F5);
        EXPECT_EQ(kind->currentText(), CustomerKinds().first());
        child<QLineEdit>(u"dbedtCustCode"_s)->setFocus();
        QTest::keyClicks(child<QLineEdit>(u"dbedtCustCode"_s), u"2"_s);
        QTest::keyClick(&shown, Qt::Key_F6);
        EXPECT_FALSE(shown.model().hasPendingChanges());
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    window->ShowModalWithMode(TCustFormMode::cmManage);
    ASSERT_TRUE(window->book().open());
    const QList<CustomerRecord> stored = window->book().search(u"2"_s, CustomerSort::CodeAscending).value();
    window->CloseConnection();
    ASSERT_EQ(stored.size(), 1);
    // The saved customer keeps the first kind, found by searching for its code.
    EXPECT_EQ(stored.first().CustType, CustomerKinds().first());
}
