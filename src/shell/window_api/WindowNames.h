#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QPointer>

#include "sheet/NameResolver.h"
#include "shell/SheetControlNames.h"

class QLabel;
class QObject;
class QWidget;

// The controls of a window that sheets reach by name: only those of the declared list
// (SheetControlNames), each bound once where the window builds it and looked up by name, letter
// case ignored. Edits, labels, memos, combo boxes, spin boxes, check boxes and actions give their
// text; a label is also reached through the control or value it names (".cap", "<Hide>").
class DeclaredControls final : public NamedControls
{
public:
    // Every listed control the window has: the actions found by name, and the header's number
    // and date labels, which also name the invoice's number and date.
    static std::unique_ptr<DeclaredControls> OfWindow(const std::function<QObject *(const QString &)> &action,
                                                      QLabel *numberLabel, QLabel *dateLabel);

    // False, and nothing is bound, for a name the list does not hold.
    bool bind(const QString &name, QObject *control);
    // The label that names a control or an invoice value ("Number" and "edtNumber" for lblNumber);
    // the label itself must be listed.
    bool bindLabel(const QString &named, QLabel *label);

    // What answers for a listed name while no control stands under it: the value of a page not
    // made yet. A control bound under the name later answers instead.
    struct StandIn
    {
        std::function<QString()> read;
        // For a label: its caption written, and the label hidden.
        std::function<void(const QString &text)> write;
        std::function<void()> hide;
    };
    bool bindStandIn(const QString &name, StandIn standIn);
    // The label stand-in labelName names a control or value, as bindLabel does for a label.
    void bindStandInLabel(const QString &named, const QString &labelName);

    bool HasControl(const QString &name) const override;
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) override;
    QString GetSetLabelCaption(const QString &name, bool get, const QString &value) override;
    void HideLabel(const QString &name) override;
    // Only a label's caption may be written.
    bool CanWrite(const QString &name) const override;
    // The customer window's captions: asked first for a caption (".cap") and for "<Hide>"; true
    // when it knows the name, with value read or written.
    using CaptionService = std::function<bool(const QString &name, bool read, QString &value)>;
    void setCaptionService(CaptionService service) { m_captionService = std::move(service); }
    // The text of the control named by the label, among those named prefix + something, that
    // shows the caption ("lblCom" and the seller's field captions); empty when none does.
    QString ValueByCaption(const QString &prefix, const QString &caption) const;

private:
    struct Entry
    {
        QPointer<QObject> control;
        Durvan::SheetAccess access = Durvan::SheetAccess::Read;
    };
    QHash<QString, Entry> m_controls;          // by lower-cased name
    QHash<QString, QPointer<QLabel>> m_labels; // by the lower-cased name they name
    QHash<QString, StandIn> m_standIns;        // by lower-cased name
    QHash<QString, QString> m_standInLabels;   // the label's name, by the lower-cased name it names
    // The stand-in answering for name while no control is bound under it; nullptr otherwise.
    const StandIn *standIn(const QString &name) const;
    CaptionService m_captionService;
};
