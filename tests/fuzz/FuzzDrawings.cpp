#include <QFile>
#include <QTemporaryDir>

#include "FuzzTarget.h"
#include "explorer/qvxCadReaders.h"
#include "explorer/qvxJpeg2000.h"

// The drawing readers of the thumbnail worker, each on the same bytes: a DXF drawing, the
// preview a DWG file carries and a JPEG 2000 picture (the worker runs them on any file of a
// folder the user opens).
DURVAN_FUZZ_TARGET(drawings)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(DurvanFuzz::bytesOf(data, size)) != qint64(size))
        return 0;
    file.close();
    QString error;
    (void)RenderDxf(path, QSize(64, 64), error);
    (void)ReadDwgPreview(path, error);
    (void)DecodeJpeg2000(path, QSize(64, 64), error);
    return 0;
}
