// A rip without a window: the disc, the stored settings, the rip planner, the engine and the
// after-rip actions wired as Ripper wires them, with the terminal as the rip's face.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/MachineServices.h"
#include "cli/RipOptions.h"
#include "platform/DriveNamespace.h"
#include "platform/SettingsStore.h"
#include "titles/PartChoice.h"

namespace zentavo {

class CRipPlanner;

// What the rip takes from outside.
struct HeadlessServices {
    std::string moduleFolder;            // native, ends in '/': codecs.ini is read from here
    std::string appName;                 // the program's name: the caption of its messages
    ISettingsStore* settings = nullptr;  // required; read, never written
    std::istream* in = nullptr;          // required
    std::ostream* out = nullptr;         // required: the converted file's path
    std::ostream* err = nullptr;         // required: progress, messages, questions
    bool inputIsTerminal = false;
    bool errorIsTerminal = false;
    std::function<bool()> interrupted;  // true once Ctrl-C was pressed; null: never
    // The machine's services, their drives made with RunDrives(options): the terminal stands
    // in for the dialogs and the shell.
    MachineServices machine;
};

// The drives a run adds to the machine's: a --folder disc plays a virtual drive.
std::vector<VirtualDrive> RunDrives(const RipOptions& options);

// The --list table: one row per title in TitlesInOrder's numbering, with its place in the tree,
// its first angle's length and chapters, its angles and its title set's audio streams.
std::string CatalogueTable(const std::vector<std::unique_ptr<CTitleSet>>& titleSets);

// The letter a --folder disc is given: virtual drives take their letters first, so it is D:.
inline constexpr char kFolderDriveLetter = 'D';

class CHeadlessRip {
  public:
    CHeadlessRip(const RipOptions& options, const HeadlessServices& services);
    ~CHeadlessRip();
    CHeadlessRip(const CHeadlessRip&) = delete;
    CHeadlessRip& operator=(const CHeadlessRip&) = delete;

    // The Start command; false when the rip is over already (no disc, a job given up at once,
    // a wrong --folder).
    bool Start();
    bool Running() const;
    // Every timer tick goes here.
    void OnTimer(std::uint32_t timerId);
    // Ctrl-C: a running rip is stopped as the Stop command stops it.
    void Interrupt();
    // The exit code; the reason goes to standard error, the converted file's native path to
    // standard output.
    int Finish();
    // Start, the event loop while the rip runs, Finish; with --list, List.
    int Run();
    // Prints the disc's titles; the exit code.
    int List();

    CRipPlanner& Planner() const;
    const DriveNamespace& Drives() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zentavo
