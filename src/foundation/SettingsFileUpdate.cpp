#include "foundation/SettingsFileUpdate.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/ProfilePermissions.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Another copy holds the lock for one read and write of a small file, well under a millisecond
// each; even a dozen copies drawing numbers at once are through in a few. Past this the holder
// is stuck, and the change is refused with a message rather than waited for without end.
constexpr auto LOCK_PATIENCE = std::chrono::seconds(5);
constexpr auto LOCK_RETRY = std::chrono::milliseconds(1);
} // namespace

SettingsFolderLock::SettingsFolderLock(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder))
    {
        m_state = makeError(2, u"پوشه تنظیمات ساخته نشد: %1"_s.arg(folder));
        return;
    }
    const QByteArray name = QFile::encodeName(folder);
    m_fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
    {
        m_state = makeError(3, u"پوشه تنظیمات «%1» باز نشد: %2"_s.arg(folder, QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + LOCK_PATIENCE;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
    {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
        {
            ::close(m_fd);
            m_fd = -1;
            m_state = makeError(
                4, u"تنظیمات «%1» را نسخه دیگری از برنامه در دست دارد؛ کمی بعد دوباره امتحان کنید."_s.arg(filePath));
            return;
        }
        std::this_thread::sleep_for(LOCK_RETRY);
    }
}

SettingsFolderLock::~SettingsFolderLock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

Result<void> UpdateIniFile(const QString &path, const std::function<Result<void>(TQVIniFiles &)> &change)
{
    const SettingsFolderLock lock(path);
    if (!lock.state())
        return lock.state();
    TQVIniFiles ini;
    if (QFileInfo::exists(path))
    {
        if (Result<void> loaded = ini.LoadFromFile(path); !loaded)
            return loaded; // settings that could not be read are never overwritten
    }
    const QByteArray before = ini.SaveToBytes();
    if (Result<void> changed = change(ini); !changed)
        return changed;
    if (ini.SaveToBytes() == before)
        return {};
    if (Result<void> saved = ini.SaveToFile(path); !saved)
        return saved;
    // Settings are the user's alone, as the rest of the profile.
    MakeOwnerOnly(path);
    return {};
}
} // namespace Durvan
