// What happens once a rip has finished or been stopped: power off after a rip that converted,
// or open the output folder and the tray, as the options ask.
#include "disc/DriveLock.h"
#include "disc/DvdDisc.h"
#include "rip/RipPlanner.h"
#include "rip/RipTexts.h"

namespace zentavo {

void CRipPlanner::RunAfterRipActions(RipOutcome outcome) {
    AllowMediaRemoval();
    const CEncodingProfile::OptionsPart& options = profile_.options;
    if (options.shutdownWhenComplete != 0) {
        // Only a rip that converted powers the machine off: after Stop, an interrupt or a rip
        // given up the user is at the machine, and other programs' work would be lost.
        if (outcome == RipOutcome::Converted) ShutDownSystem();
        return;
    }
    if (options.openFolderWhenDone != 0) io_.shell.Execute("open", state_.outputFolder);
    if (options.ejectWhenDone != 0) {
        const std::string folder = disc_.GetDiscFolder();
        SetDoor(io_.driveControl, folder.empty() ? '\0' : folder[0], true);
    }
}

void CRipPlanner::ShutDownSystem() {
    // Each step's failure is only reported; the power-off request is made regardless.
    if (!io_.power.OpenPowerService()) ShowError(texts::kOpenProcessToken);
    if (!io_.power.EnablePowerOffPrivilege()) ShowError(texts::kAdjustTokenPrivileges);
    io_.power.PowerOff();
}

void CRipPlanner::AllowMediaRemoval() {
    SetMediaRemovalLock(io_.driveControl, disc_.GetDiscFolder(), false);
}

}  // namespace zentavo
