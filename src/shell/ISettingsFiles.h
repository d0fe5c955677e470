#pragma once

#include <QString>

#include "foundation/Result.h"

// The settings files the main window keeps: the program's, and the loaded sheet's own. Given
// only to the helpers that write a setting back, so that it outlives the run.
class ISettingsFiles
{
public:
    virtual Durvan::Result<void> SaveMainSettings() = 0;
    virtual Durvan::Result<void> LoadMainSettings() = 0;
    virtual Durvan::Result<void> SaveSheetSettings() = 0;
    // Empty while no sheet is loaded.
    virtual QString SheetSettingsPath() const = 0;

protected:
    ~ISettingsFiles() = default;
};
