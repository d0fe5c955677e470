#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "shell/parties/CustomerCheck.h"

using namespace Qt::Literals::StringLiterals;

TEST(CustomerCheck, OutputGoesOnWithANameOrWhenTheUserSaysSo)
{
    struct Case
    {
        QString name;
        bool showMessage;
        bool answerYes;
        bool result;
        bool asked;
    };
    for (const Case &c : {Case{u"شرکت فروشگاه"_s, true, false, true, false}, Case{u"  "_s, false, false, true, false},
                          Case{QString(), true, true, true, true}, Case{QString(), true, false, false, true}})
    {
        FakePrompts prompts;
        prompts.answerYes = c.answerYes;
        Durvan::CustomerCheck check = Durvan::OUTPUT_CUSTOMER_CHECK;
        check.showMessage = c.showMessage;
        EXPECT_EQ(Durvan::CustEntered(c.name, QString(), check, prompts), c.result) << c.name.toStdString();
        EXPECT_EQ(prompts.questions.size(), c.asked ? 1 : 0);
        if (c.asked)
        {
            EXPECT_EQ(prompts.questions.front(), Durvan::CustomerCheckMessage({true, true, false, true}));
            EXPECT_EQ(prompts.captions.front(), Durvan::CustomerMissingCaption());
        }
    }
    const QString both = Durvan::CustomerCheckMessage({true, true, true, false});
    EXPECT_TRUE(both.contains(u"نام و کد"_s));
    EXPECT_TRUE(both.endsWith(u'.'));
    EXPECT_FALSE(Durvan::CustomerCheckMessage({true, false, false, true}).contains(u"حداقل"_s));
}

using Durvan::CustomerCheck;

TEST(CustomerCheck, AMissingCodeStopsOrIsIgnoredOnRequest)
{
    FakePrompts prompts;
    const CustomerCheck needsCode{true, false, true, false};
    EXPECT_TRUE(Durvan::CustEntered(QString(), u"C1"_s, needsCode, prompts));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(Durvan::CustEntered(u"Ali"_s, u"  "_s, needsCode, prompts));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().endsWith(u"کد را وارد نمایید."_s));

    const CustomerCheck both{true, true, true, true};
    EXPECT_TRUE(Durvan::CustomerCheckMessage(both).contains(u"نام و کد"_s));
    EXPECT_TRUE(Durvan::CustomerCheckMessage(both).endsWith(u"\nآیا نادیده گرفته شود؟"_s));
    prompts.answerYes = false;
    EXPECT_FALSE(Durvan::CustEntered(QString(), QString(), both, prompts));
    prompts.answerYes = true;
    EXPECT_TRUE(Durvan::CustEntered(QString(), QString(), both, prompts)) << "ignored on Yes";
    EXPECT_EQ(Durvan::CustomerCheckMessage({}), u"هیچ مشتری/متقاضی/پروژه ای انتخاب نشده است."_s);
}
