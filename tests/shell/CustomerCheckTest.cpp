/*
 * Checks how Durvan::CustEntered handles a missing customer name or code under a given
 * CustomerCheck, and the prompt text CustomerCheckMessage builds for it.
 */
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "shell/CustomerCheck.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::CustomerCheck;

TEST(CustomerCheck, AMissingCodeStopsOrIsIgnoredOnRequest)
{
    FakePrompts prompts;
    const CustomerCheck needsCode{true, false, true, false};
    EXPECT_TRUE(Durvan::CustEntered(QString(), u"C1"_s, needsCode, prompts));
    EXPECT_TRUE(prompts.messages.isEmpty());
    // A code of only spaces counts as missing: the call fails and leaves exactly one message.
    EXPECT_FALSE(Durvan::CustEntered(u"Ali"_s, u"  "_s, needsCode, prompts));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().endsWith(u"کد را وارد نمایید."_s));

    const CustomerCheck both{true, true, true, true};
    EXPECT_TRUE(Durvan::CustomerCheckMessage(both).contains(u"نام و کد"_s));
    EXPECT_TRUE(Durvan::CustomerCheckMessage(both).endsWith(u"\nآیا نادیده گرفته شود؟"_s));
    // With every flag set, the prompt's answer decides: No keeps the stop, Yes lets the empty
    // values through.
    prompts.answerYes = false;
    EXPECT_FALSE(Durvan::CustEntered(QString(), QString(), both, prompts));
    prompts.answerYes = true;
    EXPECT_TRUE(Durvan::CustEntered(QString(), QString(), both, prompts)) << "ignored on Yes";
    EXPECT_EQ(Durvan::CustomerCheckMessage({}), u"هیچ مشتری/متقاضی/پروژه ای انتخاب نشده است."_s);
}
