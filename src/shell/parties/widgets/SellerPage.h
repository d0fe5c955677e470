#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "shell/parties/ISellerProfileView.h"

namespace Durvan
{
struct SellerProfileField;
}
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class SettingSwitch;
class TPartyCombo;
class TPartyEdit;
class TPartyMemo;
class TShellEdit;
class TShellLabel;

// The seller page "tsShoper": the chosen seller profile's fields with their captions, the profile
// box and names, the printed heading and the tax identity. Each profile field has its control,
// named as sheets address it; SellerProfiles shows the chosen profile on them and reads the edits
// back. The page only shows and forwards.
class SellerPage final : public QWidget, public ISellerProfileView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SellerPage)

public:
    // showBlock: the switch whether the printout carries the seller block, and shown the setting
    // it shows, which the page's box shows too. The send addresses are the tax system's
    // production and sandbox addresses, the first the default.
    SellerPage(QAction *showBlock, const SettingSwitch &shown, const QStringList &sendAddresses,
               QWidget *parent = nullptr);

    QComboBox *profileBox() const { return m_cmbComSelect; }
    const QList<TShellEdit *> &profileNameEdits() const { return m_edtCom; }
    TShellEdit *captionEdit() const { return m_edtComCaption; }
    // The caption labels in the order they were made.
    const QList<TShellLabel *> &labels() const { return m_labels; }
    // The controls sheets, the settings and the customer book may address by name.
    QList<QWidget *> namedControls() const;
    // Shows the name edit of profile (1 .. 7) alone.
    void showProfileName(int profile);
    // The profile box's texts again from the profiles' names, keeping the choice.
    void refreshProfileList();
    // The placeholder stands where the key would show while the profile has one.
    void setKeySet(bool set);
    // The caption label last pressed, if it is still there.
    QLabel *selectedLabel() const { return m_selectedLabel; }

    void ShowProfile(const SellerProfile &value) override;
    void ReadProfile(SellerProfile &value) const override;
    // Sets the path a picture field shows ("txtimgArm" or "txtComEmza").
    void setPicture(const QString &editName, const QString &path);

signals:
    // A profile field was left, or the save button pressed.
    void saveRequested();
    void profileNameEdited(int profile);
    void loadKeyRequested();
    void keyGuideRequested();
    // For the picture edit "txtimgArm" or "txtComEmza".
    void choosePictureRequested(const QString &editName);
    void clearPictureRequested(const QString &editName);
    void renameRequested(QLabel *label);

private:
    // A profile field and the control showing it: an edit, the name's memo or a list.
    struct ProfileBox
    {
        const Durvan::SellerProfileField *field = nullptr;
        TPartyEdit *edit = nullptr;
        TPartyMemo *memo = nullptr;
        TPartyCombo *combo = nullptr;
    };

    QWidget *buildHeader(QAction *showBlock, const SettingSwitch &shown);
    QWidget *buildFields();
    QWidget *buildTaxIdentity(const QStringList &sendAddresses);
    TShellLabel *makeLabel(const QString &name, const QString &caption, QWidget *parent, bool renamable);

    QComboBox *m_cmbComSelect = nullptr;
    QList<TShellEdit *> m_edtCom;
    TShellEdit *m_edtComCaption = nullptr;
    QList<QWidget *> m_fields;
    QList<ProfileBox> m_boxes;
    QList<TShellLabel *> m_labels;
    QMenu *m_pmChangeName = nullptr;
    QPointer<QLabel> m_selectedLabel;
    QWidget *m_pnlComTaxKeyPlaceHolder = nullptr;
    QPushButton *m_btnLoadPKey = nullptr;
};
