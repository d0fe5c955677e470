#pragma once

#include <functional>

#include <QObject>

class Invoice;
class QComboBox;
class QSpinBox;
class QWidget;
class SheetPrintSettings;
class TQVRibbonGroup;

// The print ribbon's boxes: page margins (a negative one widens the paper), the shift of the
// output, copies, the font-size step and the preview's zoom box. They show and edit values
// kept elsewhere: the margins are the invoice's (a document keeps its own), the rest the sheet's
// print settings; the output reads those values, never the boxes.
class PrintRibbonControls final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintRibbonControls)

public:
    // Adds the groups to the output page and the zoom box to the preview page, each group made
    // by addGroup(preview, caption).
    using AddGroup = std::function<TQVRibbonGroup *(bool preview, const QString &caption)>;
    PrintRibbonControls(const AddGroup &addGroup, SheetPrintSettings &settings, Invoice &invoice,
                        QObject *parent = nullptr);

    // The boxes take the values again (a sheet was loaded, a document opened).
    void showValues();

    QComboBox *zoomBox() const { return m_cmbZoomPreview; }
    QComboBox *fontSizeBox() const { return m_cmbFontSize; }
    // Writes the zoom back as the box shows it ("110 %").
    void showZoom(double zoom);

signals:
    // The user chose or typed a zoom.
    void zoomChosen(double zoom);

private:
    void showMargins();

    SheetPrintSettings &m_settings;
    Invoice &m_invoice;
    bool m_showing = false;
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
