#include "FuzzTarget.h"
#include "sheet/DurvanDocument.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/DurvanFileRecords.h"

// An invoice document as it arrives by mail: the current format (without a password: the
// provider gives none), the old format and its conversion, and the options record inside.
DURVAN_FUZZ_TARGET(document)
{
    const QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    if (Durvan::IsOldDurvanFormat(bytes))
    {
        const Durvan::Result<QByteArray> converted = Durvan::ConvertOldDocumentBytes(bytes);
        if (converted)
            (void)Durvan::ReadDurvanDocument(converted.value(), Durvan::PasswordProvider());
        return 0;
    }
    const Durvan::Result<TDurvanDocumentContent> content =
        Durvan::ReadDurvanDocument(bytes, [](const auto &) { return std::optional<QString>(); });
    if (content)
    {
        TDurvanFileOptions options;
        (void)options.FromJson(content.value().Header.Atr3);
    }
    return 0;
}
