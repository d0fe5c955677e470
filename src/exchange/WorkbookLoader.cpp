/*
 * Runs ReadSheetNames and then ReadWorksheet on a one-thread pool, and posts the outcome back to
 * the loader's thread as loaded or failed. m_loading is set by load and cleared in the posted
 * lambda, so only one reading runs at a time. The progress callback reads m_cancel, so cancel() or
 * the destructor makes the reader stop.
 */
#include "exchange/WorkbookLoader.h"

#include <QMetaObject>

using namespace Qt::Literals::StringLiterals;

WorkbookLoader::WorkbookLoader(QObject *parent) : QObject(parent)
{
    m_pool.setObjectName(u"workbook-loader"_s);
    m_pool.setMaxThreadCount(1);
}

WorkbookLoader::~WorkbookLoader()
{
    m_cancel = true;
    // Waiting keeps the running task from using `this` after destruction.
    m_pool.waitForDone();
}

bool WorkbookLoader::load(const QString &path, int sheetIndex, const Durvan::WorkbookLimits &limits)
{
    // exchange sets the flag and returns its old value in one step, so two callers cannot both
    // start.
    if (m_loading.exchange(true))
        return false;
    // Clears a cancel left over from an earlier reading.
    m_cancel = false;
    m_pool.start([this, path, sheetIndex, limits] {
        const Durvan::Result<QStringList> names = Durvan::ReadSheetNames(path, limits);
        Durvan::Result<Durvan::Worksheet> sheet = names ? Durvan::ReadWorksheet(path, sheetIndex, limits,
                                                                                [this](int percent) {
                                                                                    emit progressChanged(percent);
                                                                                    return !m_cancel.load();
                                                                                })
                                                        : Durvan::Result<Durvan::Worksheet>(names.error());
        QMetaObject::invokeMethod(
            this,
            [this, names, sheet = std::move(sheet)] {
                // Cleared before emitting, so a slot may call load again.
                m_loading = false;
                if (sheet)
                    emit loaded(names.value(), sheet.value());
                else
                    emit failed(sheet.error().code, sheet.error().message);
            },
            Qt::QueuedConnection);
    });
    return true;
}
