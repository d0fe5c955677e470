/*
 * Loads the fuzzer's bytes as an INI file, reads every key of every section back as each value
 * type, then saves it again, so parsing, conversion and writing all see the input.
 */
#include "FuzzTarget.h"
#include "foundation/QVIniFile.h"

DURVAN_FUZZ_TARGET(ini)
{
    TQVIniFiles ini;
    ini.LoadFromBytes(DurvanFuzz::bytesOf(data, size));
    for (const QString &section : ini.Sections())
    {
        QStringList keys;
        ini.ReadSection(section, keys);
        for (const QString &key : keys)
        {
            QString text;
            qint32 number = 0;
            double real = 0;
            bool flag = false;
            // The same key is read as text, integer, double and bool, so whatever one value holds
            // passes through every conversion.
            ini.ReadString(section, key, QString(), text);
            ini.ReadInteger(section, key, 0, number);
            ini.ReadDouble(section, key, 0, real);
            ini.ReadBool(section, key, false, flag);
        }
    }
    (void)ini.SaveToBytes();
    return 0;
}
