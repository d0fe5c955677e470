#pragma once

#include <atomic>
#include <memory>

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include "exchange/Workbook.h"

// Reads a workbook's sheet names and one of its sheets on a thread of its own, with progress and
// a cancel; the outcome comes back as a signal on the thread the loader lives in.
class WorkbookLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkbookLoader)

public:
    explicit WorkbookLoader(QObject *parent = nullptr);
    // Stops a reading still under way and waits for it.
    ~WorkbookLoader() override;

    // False while another reading runs.
    bool load(const QString &path, int sheetIndex, const Durvan::WorkbookLimits &limits = {});
    void cancel() { m_cancel = true; }
    bool isLoading() const { return m_loading; }

signals:
    void progressChanged(int percent);
    void loaded(const QStringList &sheetNames, const Durvan::Worksheet &sheet);
    // code is a Durvan::ExchangeError.
    void failed(int code, const QString &detail);

private:
    QThreadPool m_pool;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_loading{false};
};
