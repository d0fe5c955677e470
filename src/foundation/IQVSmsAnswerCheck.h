#pragma once

#include <QString>

// Which SMS service the user chose and how an answer of the user's own gateway is judged. The
// options window owns these settings; it hands the HTTP layer an object that answers for them.
// The object is called on request threads, so the options window gives a snapshot taken when the
// request was built, not a view of its live controls.
class IQVSmsAnswerCheck
{
public:
    virtual ~IQVSmsAnswerCheck() = default;
    virtual bool UsesOwnGateway() const = 0;
    virtual bool CheckRemoteSMSResult(const QString &answer) const = 0;
};
