/*
 * Checks that each SMS command of TServiceSmsActions opens a send window in the right mode and
 * queues on the web-service panel only what the user confirmed. The fakes record the panel's sends
 * as text, answer the window at once, and count how often the pending cell edit is taken. The form
 * factory passed to the actions is where the test checks that the edit is taken before the window
 * is made.
 */
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "shell/OptionsValues.h"
#include "shell/sms/ServiceSmsActions.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The panel's queue as calls.
class RecordingPanel final : public IWebServicePanel
{
public:
    QWidget *widget() override { return nullptr; }
    QObject *settingsObject() override { return nullptr; }
    void SetMode(TQVApiServiceMode) override {}
    void SelectDomain() override {}
    // Records a pattern send as "pattern phone id [params]", so each case compares one string.
    bool SendPatternSMS(const QString &phone, quint32 patternId, const QStringList &parameters) override
    {
        calls << u"pattern %1 %2 [%3]"_s.arg(phone).arg(patternId).arg(parameters.join(u','));
        return true;
    }
    bool SendSMSAd(const QString &phones, const QString &text, TSendSMSMode mode) override
    {
        // The mode is written as its number, which the cases expect as 1, 2 or 3.
        calls << u"text %1 %2 %3"_s.arg(phones, text).arg(static_cast<int>(mode));
        return true;
    }
    void setOnTokenChanged(TokenChangedHandler) override {}
    void setOnStateChanged(StateChangedHandler) override {}

    QStringList calls;
};

// A send window the user answers at once.
class AnsweringForm final : public ISendSmsForm
{
public:
    AnsweringForm(bool confirm, QList<TSendSMSMode> *shown, QString *phone)
        : m_confirm(confirm), m_shown(shown), m_phone(phone)
    {
    }
    void SetPhone(const QString &value) override { *m_phone = value; }
    bool Show(TSendSMSMode mode) override
    {
        m_shown->append(mode);
        return m_confirm;
    }
    // Appends ",0935" to what SetPhone stored, so the queued phones show that sends read the
    // window's phone rather than the customer's mobile.
    QString GetPhone(bool) const override { return *m_phone + u",0935"_s; }
    QString GetText() const override { return u"متن"_s; }
    QStringList Parameters() const override { return {u"a"_s, u"b"_s}; }
    quint32 PatternId() const override { return 14; }

private:
    bool m_confirm;
    QList<TSendSMSMode> *m_shown;
    QString *m_phone;
};

class CustomerValues final : public ISmsInvoiceValues
{
public:
    void TakePendingEdit() override { ++taken; }
    QString CustomerMobile() const override { return u"09121234567"_s; }
    QString ResolveDynamicTextEqual(const QString &) const override { return {}; }
    QStringList EndCalcCaptions() const override { return {}; }

    int taken = 0;
};
} // namespace

TEST(ServiceSmsActions, EachCommandShowsItsModeAndQueuesWhatWasConfirmed)
{
    struct Case
    {
        bool api;
        bool advertising;
        bool confirm;
        TSendSMSMode mode;
        QStringList calls;
    };
    // When confirmed, api true and not advertising makes a pattern send with id 14 and parameters
    // a, b. Every other confirmed case sends text in the shown mode, and an unconfirmed case sends
    // nothing.
    const QList<Case> cases{
        {true, false, true, TSendSMSMode::ssmSMS, {u"pattern 09121234567,0935 14 [a,b]"_s}},
        {false, false, true, TSendSMSMode::ssmRemoteSMS, {u"text 09121234567,0935 متن 2"_s}},
        {true, true, true, TSendSMSMode::ssmSMSAd, {u"text 09121234567,0935 متن 1"_s}},
        {false, true, true, TSendSMSMode::ssmRemoteSMSAd, {u"text 09121234567,0935 متن 3"_s}},
        {true, false, false, TSendSMSMode::ssmSMS, {}},
        {false, true, false, TSendSMSMode::ssmRemoteSMSAd, {}},
    };
    for (const Case &c : cases)
    {
        // Fresh fakes for each case, so calls and counts never carry over.
        RecordingPanel panel;
        FakeOptions options;
        options.api = c.api;
        CustomerValues values;
        QList<TSendSMSMode> shown;
        QString phone;
        int made = 0;
        TServiceSmsActions actions(panel, options, values, [&] {
            ++made;
            EXPECT_EQ(values.taken, 1) << "the cell still being typed into is the invoice's before the window reads it";
            return std::make_unique<AnsweringForm>(c.confirm, &shown, &phone);
        });
        if (c.advertising)
            actions.actServiceSendSMSAdExecute();
        else
            actions.actServiceSendSMSExecute();
        // Each command builds exactly one window.
        EXPECT_EQ(made, 1);
        EXPECT_EQ(phone, u"09121234567"_s) << "the customer's mobile is put into the window";
        EXPECT_EQ(shown, QList<TSendSMSMode>{c.mode});
        EXPECT_EQ(panel.calls, c.calls) << static_cast<int>(c.mode);
    }
}
