#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

// QSaveFile writes a file's new content under a name of its own beside the file (the file's name,
// a dot and six letters) and renames it over the file at the end. A process stopped between the
// two (a kill, the machine off) leaves that temporary behind, whole and as large as the file, and
// nothing ever removed it. A name alone cannot tell it from a user's "Data.qkdf.backup", so every
// save leaves a note in the profile while it is open: which file, which process, and the
// temporary's own inode. The next start removes exactly the temporaries whose process is gone.
namespace Durvan
{
class TrackedSaveFile final : public QSaveFile
{
public:
    explicit TrackedSaveFile(const QString &name, QObject *parent = nullptr);
    ~TrackedSaveFile() override;
    Q_DISABLE_COPY_MOVE(TrackedSaveFile)

    bool open(OpenMode flags) override;

private:
    QString m_note;
};

// Where the notes are kept: a folder of the profile's temporary files.
QString UnfinishedSaveNotesFolder();
// Whether `fileName` has the shape of a name QSaveFile writes the file `savedFileName` under.
bool IsUnfinishedSaveName(const QString &fileName, const QString &savedFileName);
// Reads the notes of saves whose process is gone, removes the temporary each names (the same
// inode, under a name of that shape, beside its file), and the note. Run at start; the paths of
// the temporaries removed.
QStringList RemoveUnfinishedSaves(const QString &notesFolder = UnfinishedSaveNotesFolder());
} // namespace Durvan
