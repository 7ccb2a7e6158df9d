/*
 * Builds the editor's windows as one unit and keeps a global pointer to each in step with its
 * life. EditorWindows holds one Windows object, whose members each create a window on the heap and
 * then publish it through the matching global. The main window is started up as soon as it exists,
 * so the dialogs built after it find fmMain set. Only one EditorWindows may live at a time, since
 * a second would overwrite the globals and clear them when it goes.
 */
#include "EditorWindows.h"

#include "FAbout.h"
#include "FChNameList.h"
#include "FChannelName.h"
#include "FCopy.h"
#include "FExit.h"
#include "FFactory.h"
#include "FHidData.h"
#include "FInformation.h"
#include "FLinkSel.h"
#include "FLockPassWord.h"
#include "FLockSetup.h"
#include "FMain.h"
#include "FMemo.h"
#include "FNetwork.h"
#include "FNetworkSetup.h"
#include "FPeqRst.h"
#include "FProcess.h"
#include "FRecallPreset.h"
#include "FRs232CodeDoc.h"
#include "FRs232CodeDocEnglish.h"
#include "FStoreName.h"
#include "FStorePreset.h"
#include "FTest.h"

namespace {
// Owns one window and points its global at it for the window's life.
template <typename T>
class Instance
{
public:
    // The global is set only after T's constructor has returned, so a window can't reach itself
    // through it while being built.
    explicit Instance(T*& global) : window_(std::make_unique<T>()), global_(global) { global_ = window_.get(); }
    // This body runs before window_ is destroyed, so the global is already null while T's own
    // destructor runs.
    ~Instance() { global_ = nullptr; }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    T& operator*() const { return *window_; }

private:
    std::unique_ptr<T> window_;
    T*& global_;
};

// The main window, started up before anything else is created.
struct MainInstance : Instance<TfmMain> {
    MainInstance() : Instance(fmMain) { (**this).FormCreate(); }
};
}  // namespace

// Members are created in this order and destroyed in reverse.
struct EditorWindows::Windows {
    MainInstance main;
    Instance<TfmHidData> hidData{fmHidData};
    Instance<TfmPeqRst> peqRst{fmPeqRst};
    Instance<TfmAbout> about{fmAbout};
    Instance<TfmRs232Code> rs232Code{fmRs232Code};
    Instance<TfmRs232CodeEnglish> rs232CodeEnglish{fmRs232CodeEnglish};
    Instance<TfmLockPassWord> lockPassWord{fmLockPassWord};
    Instance<TfmLockSetup> lockSetup{fmLockSetup};
    Instance<TfmNetwork> network{fmNetwork};
    Instance<TfmProcess> process{fmProcess};
    Instance<TfmInformation> information{fmInformation};
    Instance<TfmExit> exit{fmExit};
    Instance<TfmMemo> memo{fmMemo};
    Instance<TfmRecallPreset> recallPreset{fmRecallPreset};
    Instance<TfmChannelName> channelName{fmChannelName};
    Instance<TfmStorePreset> storePreset{fmStorePreset};
    Instance<TfmFactory> factory{fmFactory};
    Instance<TfmTest> test{fmTest};
    Instance<TfmLinkSel> linkSel{fmLinkSel};
    Instance<TfmChNameList> chNameList{fmChNameList};
    Instance<TfmStoreName> storeName{fmStoreName};
    Instance<TfmNetworkSetup> networkSetup{fmNetworkSetup};
    Instance<TfmCopy> copy{fmCopy};
};

EditorWindows::EditorWindows() : windows_(std::make_unique<Windows>()) {}

// Defaulted here, where Windows is complete, because unique_ptr needs the full type to delete it.
EditorWindows::~EditorWindows() = default;

TfmMain& EditorWindows::Main() const
{
    return *windows_->main;
}
