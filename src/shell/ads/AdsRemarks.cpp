/*
 * Holds a fixed list of twenty Persian sayings and picks one at random on request. Each saying is
 * formed as the speaker's name, a colon separator and the saying.
 */
#include "shell/ads/AdsRemarks.h"

#include <QRandomGenerator>

#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
const QStringList &AdsRemarks()
{
    using namespace ToolWindowTexts;
    // Function-local statics are built once, on the first call, even with concurrent callers, and
    // the list is returned by reference.
    static const QString sep = u": "_s;
    // The list holds five SpeakerGod entries, then ten SpeakerAli entries, then five
    // SpeakerProphet entries. GetRemark's range follows the list's size, so adding or removing a
    // saying needs no other change.
    static const QStringList remarks{
        SpeakerGod() + sep
            + u"بی‌گمان با هر دشواری آسانی است. (سوره شرح، آیه ۶)"_s,
        SpeakerGod() + sep
            + u"ای کسانی که ایمان آورده‌اید، هرگاه به یکدیگر تا مدتی معین وام دادید، آن را بنویسید. (سوره بقره، آیه ۲۸۲)"_s,
        SpeakerGod() + sep + u"و به پیمان وفا کنید، که از پیمان پرسیده خواهد شد. (سوره اسراء، آیه ۳۴)"_s,
        SpeakerGod() + sep + u"و برای انسان جز حاصل تلاش او نیست. (سوره نجم، آیه ۳۹)"_s,
        SpeakerGod() + sep
            + u"اگر سپاس گزارید، بی‌گمان بر نعمت شما می‌افزایم. (سوره ابراهیم، آیه ۷)"_s,
        SpeakerAli() + sep
            + u"ارزش هر کس به اندازه کاری است که به خوبی انجام می‌دهد."_s,
        SpeakerAli() + sep + u"هر که میانه‌روی کند، تهیدست نشود."_s,
        SpeakerAli() + sep
            + u"فرصت چون ابر می‌گذرد؛ فرصت‌های نیک را غنیمت شمارید."_s,
        SpeakerAli() + sep + u"هیچ ثروتی چون خرد نیست."_s,
        SpeakerAli() + sep + u"زبان خردمند پشت دل اوست و دل نادان پشت زبانش."_s,
        SpeakerAli() + sep + u"برترین بی‌نیازی، رها کردن آرزوهاست."_s,
        SpeakerAli() + sep + u"قناعت مالی است که پایان نمی‌پذیرد."_s,
        SpeakerAli() + sep
            + u"با مردم چنان زندگی کنید که اگر مردید بر شما بگریند و اگر زنده ماندید به شما مشتاق باشند."_s,
        SpeakerAli() + sep
            + u"دانش بهتر از مال است؛ دانش تو را نگه می‌دارد و تو مال را نگه می‌داری."_s,
        SpeakerAli() + sep + u"مردم دشمن چیزی‌اند که نمی‌دانند."_s,
        SpeakerProphet() + sep + u"کسی که مردم را سپاس نگوید، خدا را سپاس نگفته است."_s,
        SpeakerProphet() + sep
            + u"خداوند دوست دارد هرگاه یکی از شما کاری می‌کند، آن را استوار انجام دهد."_s,
        SpeakerProphet() + sep + u"بازرگان راستگو و امین با پیامبران و راستان و شهیدان است."_s,
        SpeakerProphet() + sep + u"عبادت ده جزء است که نه جزء آن در طلب روزی حلال است."_s,
        SpeakerProphet() + sep + u"بهترین مردم سودمندترین آنان برای مردم است."_s,
    };
    return remarks;
}

QString GetRemark()
{
    const QStringList &remarks = AdsRemarks();
    // bounded(n) yields 0 to n-1, so with twenty remarks any index from 0 to 19 can be chosen, and
    // consecutive calls may repeat.
    return remarks.at(QRandomGenerator::global()->bounded(static_cast<int>(remarks.size())));
}
} // namespace Durvan
