#pragma once

#include <QObject>
#include <QString>

#include "foundation/SettingsKeys.h"

class PropertyStore;
class TQVIniFiles;

// How a sheet's invoices are printed, as its settings file keeps it: the page's margins and
// shift, the font and its size step, the copies, the switches of the printout and what follows
// an output. Loaded with the sheet's settings and saved with them, under the keys of the
// controls that once held these values, so files written before read the same and older
// builds read what this one writes. The print ribbon and the window's switches show and edit it;
// a print takes its values from here.
class SheetPrintSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetPrintSettings)
    Q_PROPERTY(int MarginLeft MEMBER MarginLeft NOTIFY changed)
    Q_PROPERTY(int MarginTop MEMBER MarginTop NOTIFY changed)
    Q_PROPERTY(int MarginBottom MEMBER MarginBottom NOTIFY changed)
    Q_PROPERTY(int MarginRight MEMBER MarginRight NOTIFY changed)
    Q_PROPERTY(int MoveH MEMBER MoveH NOTIFY changed)
    Q_PROPERTY(int MoveV MEMBER MoveV NOTIFY changed)
    Q_PROPERTY(int FontSizeIndex MEMBER FontSizeIndex NOTIFY changed)
    Q_PROPERTY(int PrintCopyCount MEMBER PrintCopyCount NOTIFY changed)
    Q_PROPERTY(QString FontName READ fontName WRITE setFontName NOTIFY changed)
    Q_PROPERTY(bool RotateOutput MEMBER RotateOutput NOTIFY rotateOutputChanged)
    Q_PROPERTY(bool ShowBackRow MEMBER ShowBackRow NOTIFY showBackRowChanged)
    Q_PROPERTY(bool HideCountSum MEMBER HideCountSum NOTIFY hideCountSumChanged)
    Q_PROPERTY(bool ShowCustInfo MEMBER ShowCustInfo NOTIFY showCustInfoChanged)
    Q_PROPERTY(bool ShowComInfo MEMBER ShowComInfo NOTIFY showComInfoChanged)
    Q_PROPERTY(bool PrinterEx MEMBER PrinterEx NOTIFY printerExChanged)
    Q_PROPERTY(bool NewNumberPrint MEMBER NewNumberPrint NOTIFY newNumberPrintChanged)
    Q_PROPERTY(bool NewNumberExport MEMBER NewNumberExport NOTIFY newNumberExportChanged)
    Q_PROPERTY(bool ForcePersianNumberInPDF MEMBER ForcePersianNumberInPDF NOTIFY forcePersianNumberInPDFChanged)

public:
    explicit SheetPrintSettings(QObject *parent = nullptr);

    // Binds the key to this object when it keeps it (its name is one of the properties), and
    // sets the value to the key's default.
    bool bind(PropertyStore &store, const Durvan::PropertyStoreKey &key);

    // The section of a sheet's settings file (Durvan::SheetFormSection()) read alone, as the
    // command line reads it: every key missing takes its default.
    void LoadFrom(const TQVIniFiles &ini);

    // The font as the box chose it: a name, the box's "Default" entry or empty. Older builds
    // kept the text "actFontName" while no font was ever chosen; it reads as empty, so the next
    // save of the sheet's settings rewrites it.
    const QString &fontName() const { return m_fontName; }
    void setFontName(const QString &name);

    int MarginLeft = 5;
    int MarginTop = 5;
    int MarginBottom = 5;
    int MarginRight = 5;
    int MoveH = 0;
    int MoveV = 0;
    int FontSizeIndex = 10;
    int PrintCopyCount = 1;
    bool RotateOutput = false;
    bool ShowBackRow = true;
    bool HideCountSum = false;
    bool ShowCustInfo = true;
    bool ShowComInfo = true;
    bool PrinterEx = false;
    bool NewNumberPrint = false;
    bool NewNumberExport = false;
    bool ForcePersianNumberInPDF = true;

signals:
    // A value changed through its property (a load, a restore of the defaults, a box).
    void changed();
    // Each switch's own change, sent with changed().
    void rotateOutputChanged();
    void showBackRowChanged();
    void hideCountSumChanged();
    void showCustInfoChanged();
    void showComInfoChanged();
    void printerExChanged();
    void newNumberPrintChanged();
    void newNumberExportChanged();
    void forcePersianNumberInPDFChanged();

private:
    QString m_fontName;
};
