#pragma once

#include <functional>

class IMainWindow;
class IShellDocument;
class ISecretStore;
class IShellPrompts;
struct MainWindowActions;

// What a backup or restore needs besides the window.
struct BackupCommandServices
{
    // Made on first use.
    std::function<ISecretStore *()> secrets;
    // Lets go of the customer and tax databases before a restore.
    std::function<void()> closeDatabases;
};

// Gives the window's backup command ("actBackupMenu") its work: the open invoice may be saved
// first, then the backup wizard runs.
void WireBackupCommands(IMainWindow &window, const MainWindowActions &actions, IShellDocument &document,
                        IShellPrompts &prompts, BackupCommandServices services);
