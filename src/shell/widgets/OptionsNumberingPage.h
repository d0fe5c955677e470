#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "documents/Numbering.h"

class ISellerProfiles;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The numbering page: six part boxes with their texts, the preview of the number they make, the
// seller profile whose parts are shown, "next number" and save. The numbering logic composes;
// the page only shows its parts and hands edited ones back.
class OptionsNumberingPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsNumberingPage)

public:
    explicit OptionsNumberingPage(QWidget *parent = nullptr);

    // numbering may be null (no document commands); the page then stays empty.
    void setNumbering(Durvan::Numbering *numbering, Durvan::Numbering::Clock clock = &QDateTime::currentDateTime);
    // Lists the profiles and selects the first, which loads its parts.
    void setProfiles(ISellerProfiles *profiles);
    // The parts of the numbering's current profile into the boxes.
    void showParts();
    Durvan::NumberingParts editedParts() const;
    // Hands the boxes to the numbering and saves them into the chosen profile's section.
    Durvan::Result<void> saveParts();
    // The unincremented number of the boxes; refreshed on every change while the page is live.
    void refreshPreview();
    // Preview updates wait for this (after start-up, while the window shows).
    void setLive(bool live) { m_live = live; }
    void nextNumber();
    void profileChosen(int index);
    QWidget *section() const { return m_partsBox; }

    std::array<QComboBox *, Durvan::NUMBERING_PART_COUNT> cmbNG{};
    std::array<QLineEdit *, Durvan::NUMBERING_PART_COUNT> edtNG{};
    QLineEdit *edtNGPreview = nullptr;
    QComboBox *cmbNGProfile = nullptr;
    QPushButton *btnNextNumber = nullptr;
    QPushButton *btnSaveNumber = nullptr;
    // Says that the chosen profile has no numbering of its own (its invoices take no number).
    QLabel *lblNGUnset = nullptr;

signals:
    // Saving the parts failed: the text to show.
    void saveFailed(const QString &message);

private:
    void kindChanged(int part);
    // The note shows while the profile's parts, as the numbering holds them, compose nothing.
    void showUnsetNote();

    Durvan::Numbering *m_numbering = nullptr;
    Durvan::Numbering::Clock m_clock = &QDateTime::currentDateTime;
    ISellerProfiles *m_profiles = nullptr;
    QWidget *m_partsBox = nullptr;
    bool m_live = false;
    bool m_showing = false;
};
