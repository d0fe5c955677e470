#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "explorer/IExplorerPrompts.h"

// Small files the explorer's tests make for themselves: pictures, documents, drawings, and the
// damaged or hostile kinds a folder may hold.
namespace ExplorerFixtures
{
bool writeFile(const QString &path, const QByteArray &bytes);
bool writePicture(const QString &path, QSize size, const QColor &color = Qt::darkCyan, const char *format = nullptr);
// A PNG whose header claims a picture this large, with next to nothing behind it.
bool writeClaimingPng(const QString &path, int width, int height);
// A PNG cut off in the middle of its data.
bool writeTruncatedPng(const QString &path);
// A sound grey PNG of any size, small on disk: every row is the same and deflates to little.
bool writeGiantPng(const QString &path, int width, int height);
// A DXF whose entities are given as DXF group text ("0\nARC\n10\n...").
bool writeDxfEntities(const QString &path, const QByteArray &entities);
bool writeRandom(const QString &path, int bytes, unsigned seed);
bool writePdf(const QString &path);
// The start of a PDF and then nonsense.
bool writeDamagedPdf(const QString &path);
bool writeSvg(const QString &path, QSize size);
// A drawing of a cross; lines is how many text lines the file should have at least.
bool writeDxf(const QString &path, int lines = 0);
// A DWG header with a preview table holding a PNG picture (kind 6) or a bitmap (kind 2).
bool writeDwgWithPreview(const QString &path, QSize size, int kind);
bool writeJpeg2000(const QString &path, QSize size);
// A file that says it is this large without taking the room.
bool writeSparse(const QString &path, qint64 size);

// Answers the explorer's questions from lists (then with the fallback) and records every text.
class ScriptedPrompts final : public IExplorerPrompts
{
public:
    void ShowError(const QString &text, const QString &) override { said.append(text); }
    bool AskYesNo(const QString &text, const QString &) override
    {
        said.append(text);
        return yesNo.isEmpty() ? fallback == Answer::Yes : yesNo.takeFirst();
    }
    Answer AskYesNoCancel(const QString &text, const QString &) override
    {
        said.append(text);
        return answers.isEmpty() ? fallback : answers.takeFirst();
    }

    QStringList said;
    QList<Answer> answers;
    QList<bool> yesNo;
    Answer fallback = Answer::Cancel;
};
} // namespace ExplorerFixtures
