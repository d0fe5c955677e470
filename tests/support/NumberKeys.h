#pragma once

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace DurvanTest
{
// Types the text into a number cell's editor key by key, as a keyboard sends it (Persian digits
// and the × sign come as text without a key code), over whatever it held; the number of keys the
// editor refused.
inline int TypeNumberKeys(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QSignalSpy refused(edit, &QLineEdit::inputRejected);
    for (const QChar key : text)
    {
        if (key.unicode() < 0x80)
            QTest::keyClick(edit, key.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
    return static_cast<int>(refused.count());
}
} // namespace DurvanTest
