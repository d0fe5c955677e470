#pragma once

#include <QObject>

#include "report/PrintPreparation.h"

class QComboBox;
class QSpinBox;
class QWidget;
class TQVRibbon;

// The print ribbon's boxes: page margins (a negative one widens the paper), the shift of the
// output, copies, the font-size step and the preview's zoom box. Their object names are the
// ones the settings are kept under; the output's settings are read from them in one place.
class PrintRibbonControls final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintRibbonControls)

public:
    // Adds the groups to the output page and the zoom box to the preview page.
    PrintRibbonControls(TQVRibbon &ribbon, QWidget *outputPage, QWidget *previewPage, QObject *parent = nullptr);

    // Everything but the switches, which the window's actions hold.
    Durvan::Report::PrintSettings settings() const;
    int copies() const;

    QComboBox *zoomBox() const { return m_cmbZoomPreview; }
    QComboBox *fontSizeBox() const { return m_cmbFontSize; }
    // Writes the zoom back as the box shows it ("110 %").
    void showZoom(double zoom);

signals:
    // The user chose or typed a zoom.
    void zoomChosen(double zoom);

private:
    QSpinBox *m_spnMarginLeft = nullptr;
    QSpinBox *m_spnMarginRight = nullptr;
    QSpinBox *m_spnMarginTop = nullptr;
    QSpinBox *m_spnMarginBottom = nullptr;
    QSpinBox *m_spnMoveH = nullptr;
    QSpinBox *m_spnMoveV = nullptr;
    QSpinBox *m_edtPrintCopyCount = nullptr;
    QComboBox *m_cmbFontSize = nullptr;
    QComboBox *m_cmbZoomPreview = nullptr;
};
