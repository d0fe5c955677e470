// durvan-gallery: paints every control of the program's own look into one picture. It is a
// program of its own because durvan-tool stays free of widgets; "durvan-tool gallery" runs it.
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QTextStream>

#include "foundation/widgets/QVGallery.h"
#include "sheet/widgets/GrideGallery.h"
#include "sheet/widgets/QVECGallery.h"

using namespace Qt::Literals::StringLiterals;

// With no QT_QPA_PLATFORM set, the offscreen platform is chosen so the picture can be painted with
// no display; a platform already named in the environment is kept. This must happen before
// QApplication is built, since the platform is picked there.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    // Direction, style and both fonts are set before any rendering call, so every part of the
    // picture is painted with them.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setStyle(u"Fusion"_s);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);

    QStringList args = QApplication::arguments().mid(1);
    TQVTheme theme = TQVTheme::mtWhite;
    QString out;
    bool fieldsOnly = false;
    // Options may come in any order. "--theme" and "-o" take the next argument only when one
    // exists. When either is the last argument, it falls through to the usage error, so "-o" alone
    // exits with 2.
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString &arg = args.at(i);
        if (arg == u"--theme"_s && i + 1 < args.size())
        {
            // The name "light" keeps the default white theme. Any name other than light or dark
            // stops the program.
            const QString name = args.at(++i);
            if (name == u"dark"_s)
                theme = TQVTheme::mtDark;
            else if (name != u"light"_s)
            {
                err << "gallery: unknown theme " << name << " (light or dark)\n";
                return 2;
            }
        }
        else if (arg == u"--fields-only"_s)
        {
            fieldsOnly = true;
        }
        else if (arg == u"-o"_s && i + 1 < args.size())
        {
            out = args.at(++i);
        }
        else
        {
            err << "usage: gallery [--theme light|dark] [--fields-only] -o OUT.png\n";
            return 2;
        }
    }
    if (out.isEmpty())
    {
        err << "usage: gallery [--theme light|dark] [--fields-only] -o OUT.png\n";
        return 2;
    }
    // With --fields-only, the controls and grid images stay null, with width and height 0. They
    // add nothing to the size below, and drawing them paints nothing, so only the fields remain.
    const QImage controls = fieldsOnly ? QImage() : Durvan::RenderGallery(theme);
    // The end-calculation fields of the sample sheet go below the controls, the invoice grid
    // below them.
    const QImage fields = Durvan::RenderECGallery(theme, QStringLiteral(DURVAN_SAMPLE_SHEET_CONFIG));
    const QImage grid = fieldsOnly ? QImage() : Durvan::RenderGrideGallery(theme);
    // The canvas is as wide as the widest part and as tall as the three stacked. For example,
    // controls 800x600, fields 500x200 and grid 700x300 give 800x1100.
    QImage image(std::max({controls.width(), fields.width(), grid.width()}),
                 controls.height() + fields.height() + grid.height(), QImage::Format_ARGB32);
    // The theme's form colour fills the whole canvas first, so the strips beside narrower parts
    // match the background.
    image.fill(Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trForm, theme)));
    QPainter painter(&image);
    painter.drawImage(0, 0, controls);
    // Fields and grid are placed against the right edge, as in a right-to-left layout, while the
    // controls start at the left edge.
    painter.drawImage(image.width() - fields.width(), controls.height(), fields);
    painter.drawImage(image.width() - grid.width(), controls.height() + fields.height(), grid);
    painter.end();
    // A failed save is reported with exit code 1. Usage errors use 2.
    if (!image.save(out, "PNG"))
    {
        err << "gallery: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}
