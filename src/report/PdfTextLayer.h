#pragma once

#include <vector>

#include <QByteArray>
#include <QPaintDevice>
#include <QStringList>

#include <memory>

namespace Durvan::Report
{
class TextRunEngine;

// Qt's PDF writer tells readers which text a glyph stands for by reading the font's character
// map backwards. Persian glyphs are mostly contextual forms: readers got presentation forms, or
// nothing for forms the map does not list. The page is therefore painted once onto this device
// first, which keeps only the text of every glyph run in painting order; withBaseLetters then
// learns from those runs which letters each glyph shows and writes that into the PDF.
class TextRunRecorder final : public QPaintDevice
{
public:
    TextRunRecorder(const QSizeF &sizeMm, int dpi);
    ~TextRunRecorder() override;
    Q_DISABLE_COPY_MOVE(TextRunRecorder)

    QPaintEngine *paintEngine() const override;
    QStringList runs() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<TextRunEngine> m_engine;
    QSizeF m_sizeMm;
    int m_dpi = 300;
};

// Rewrites every font's ToUnicode map so that each glyph reads as the base letters it shows:
// presentation forms are folded, glyphs the map lacks take the letters the runs drew them for
// (the n-th text object of a page drew its n-th run). Readers then find the words in reading
// order, as the glyphs stand in the text. A page whose text objects do not match its runs one
// for one teaches nothing; a file of a shape this does not expect is returned as written.
QByteArray withBaseLetters(const QByteArray &pdf, const std::vector<QStringList> &pageRuns);
} // namespace Durvan::Report
