#pragma once

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>

// One translated text of a language file; keys are cut to their first 30 characters.
struct TQVLANGKey
{
    QString Key;
    QString Value;
};

struct TQVLANGSection
{
    QString Name;
    QList<TQVLANGKey> Keys;

    // Looks Key up without regard to letter case; when found, Key becomes its value.
    bool Translate(QString &Key) const;
};

struct TQVLANGFileInfo
{
    QString FileName; // full path
    QString DisplayName;
    QString Version;
    QString Direction; // "rtl" or "ltr"

    bool operator==(const TQVLANGFileInfo &) const = default;
};
using TQVLANGFileInfoList = QList<TQVLANGFileInfo>;

// A form that adapts itself to the loaded language before its texts are translated.
class IQVMultiLanguage
{
public:
    virtual ~IQVMultiLanguage() = default;
    virtual bool ApplyMultiLanguage() = 0;
};

// The language files (".qvl") of the program's language folder and the texts of the one read
// last. Form texts carry placeholder keys ("__key__") that the file's texts replace; the widget
// side of that lives in foundation/widgets/QVMultiLanguageForms.h.
class TQVMultiLanguage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVMultiLanguage)
    Q_PROPERTY(QString DisplayName READ DisplayName)
    Q_PROPERTY(QString Version READ Version)
    Q_PROPERTY(QString FontName READ FontName)
    Q_PROPERTY(int FontSize READ FontSize)
    Q_PROPERTY(Qt::LayoutDirection BidiMode READ BidiMode)
    Q_PROPERTY(bool Loaded READ Loaded)

public:
    static constexpr int KEY_LENGTH = 30;

    explicit TQVMultiLanguage(QObject *parent = nullptr);
    ~TQVMultiLanguage() override;

    // iDir ends with a delimiter. False when the folder holds no language file.
    bool LoadLanguageList(const QString &iDir);
    // Nothing changes when the file does not exist. With iOnlyHeader only [Info] is taken.
    void LoadLanguageDataFromFile(const QString &iFileAdr, bool iOnlyHeader);

    QString Translate(const QString &vKey, const QString &vSection, const QString &vDef) const;
    // Every placeholder replaced by its text for the current form; an unknown key by nothing.
    QString ReplacePlaceholders(const QString &text) const;

    const QString &CurForm() const { return FCurForm; }
    void setCurForm(const QString &form) { FCurForm = form; }

    const QString &DisplayName() const { return FDisplayName; }
    const QString &Version() const { return FVersion; }
    const QString &FontName() const { return FFontName; }
    int FontSize() const { return FFontSize; }
    Qt::LayoutDirection BidiMode() const { return FBidiMode; }
    bool Loaded() const { return FLoaded; }

    TQVLANGFileInfoList LangList;

private:
    bool readFile(const QString &iFileAdr, bool iOnlyHeader);

    QList<TQVLANGSection> FSections;
    QString FDisplayName;
    QString FVersion;
    QString FFontName;
    int FFontSize = 0;
    Qt::LayoutDirection FBidiMode = Qt::LeftToRight;
    bool FLoaded = false;
    QString FCurForm;
    QRegularExpression FRegex;
};
