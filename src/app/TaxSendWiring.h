#pragma once

#include <memory>

#include <QString>

class IShellPrompts;
class ISellerProfiles;
class IWarehouse;
class ITaxOpenDocument;
class ITaxServices;
class TaxQueueShellHost;
class TaxServices;
class IMainWindow;
class IShellDocument;
class ISettingsFiles;
class Invoice;
class MainSettings;
struct MainWindowActions;

// What the tax send takes from the main window besides the window itself: the invoice sent, the
// send and status actions, and the column map kept with the sheet's settings.
struct TaxSendWindowValues
{
    Invoice &invoice;
    const MainWindowActions &actions;
    MainSettings &settings;
    ISettingsFiles &files;
};

// Where the goods ids typed in the tax editor are kept.
QString TaxGoodsIdsPath();

// The main window's tax commands: the send through the column map, the document's results and
// the status action that shows whether the document was sent or cancelled.
class TaxSendWiring final
{
public:
    // profiles: the seller page's profiles, whose unsaved edits a send asks about; warehouse: the
    // goods whose tax ids the editor takes. Either may be null.
    TaxSendWiring(IMainWindow &window, TaxSendWindowValues values, const IShellDocument &document, TaxServices &tax,
                  const TaxQueueShellHost &seller, IShellPrompts &prompts, ISellerProfiles *profiles = nullptr,
                  IWarehouse *warehouse = nullptr);
    ~TaxSendWiring();
    TaxSendWiring(const TaxSendWiring &) = delete;
    TaxSendWiring &operator=(const TaxSendWiring &) = delete;

    // Shows or hides the status action with its image; the window asks after a new or opened
    // document, a sheet unloaded and when its actions are enabled.
    bool UpdateQTaxStatus();
    // The open document as the send queue tells it a result, the status action updated after
    // each result it takes.
    std::unique_ptr<ITaxOpenDocument> FollowingStatus(ITaxOpenDocument &document);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
