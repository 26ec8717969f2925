#pragma once
// The conversion run: every image directly in a folder is handed, one after another, to the
// conversion script, which writes a TIF file into the folder's "tarv_converted" sub-folder.
#include "conversion/conversion_platform.h"
#include "conversion/run_report.h"
#include "conversion/target_naming.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The full paths of the images directly in the folder, in enumeration order. Each path is the
// folder as given, a backslash and the entry's name, so a folder ending in a backslash gives a
// doubled one.
std::vector<std::string> CollectImages(std::string_view folder, ConversionPlatform& platform);

// One run on the folder text of the folder field, as an object that a window drives without
// ever waiting itself: it starts scripts, hears that one ended, takes its result and starts the
// next. Up to `atOnce` scripts run at a time, started in list order; the report lists the
// results in list order whichever ends first. A run dropped while scripts go on ends them.
class ConversionRun {
  public:
    // Cleans and checks the folder text, collects the images, makes the output folder and finds
    // the script. Nothing is started yet; a problem found here leaves the run with no next image.
    ConversionRun(std::string_view folderText, ConversionPlatform& platform,
                  std::size_t atOnce = 1);
    ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // The index of the image whose turn is next; none while `atOnce` scripts run, and once the
    // run is over (every image handed over, stopped, or nothing to do).
    std::optional<std::size_t> Next() const;
    std::size_t Count() const { return sources_.size(); }
    const std::string& Source(std::size_t index) const { return sources_.at(index); }

    // Hands the next image to the script, or records why it cannot be. When a script starts,
    // it runs until ScriptEnded takes its result; the notice is called (possibly on another
    // thread) when it has ended.
    void StartNext(std::function<void()> whenEnded = {});
    bool ScriptRunning() const { return !running_.empty(); }
    std::size_t ScriptsRunning() const { return running_.size(); }
    // Blocks until the first running script has ended, for a run without a window.
    void WaitForScript();
    // Takes the result of every running script that has ended; false (and nothing done) when
    // none has.
    bool ScriptEnded();

    // No further image is handed over; running scripts are asked to end a document of many pages
    // at once, and otherwise go on to their end.
    void Stop();
    // Ends the running scripts now: their images count as not converted, targets they left half
    // made are removed, and the run stops. False when no script was running any more.
    bool EndNow();

    const RunReport& Report() const { return report_; }

  private:
    // A script under way, the result it will fill, and the stamp of its target before it started
    // (none: there was no target).
    struct Running {
        std::size_t index = 0;
        std::unique_ptr<RunningScript> script;
        SourceResult result;
        std::optional<FileStamp> targetBefore;
        bool askedToStop = false;
    };
    void Take(Running& running);
    void Record(std::size_t index, SourceResult result);
    // A run counts as stopped when the user stopped it before every image was converted.
    void NoteWhetherStopped();

    ConversionPlatform& platform_;
    RunReport report_;
    // Held from before the first script starts until the run is dropped.
    std::unique_ptr<FolderClaim> claim_;
    std::vector<std::string> sources_;
    std::string interpreter_;
    TargetNamer targets_;
    std::size_t next_ = 0;
    bool stopRequested_ = false;
    std::size_t atOnce_;
    std::vector<Running> running_;
    // The list index of each result in the report, which keeps them in list order.
    std::vector<std::size_t> recorded_;
};

// Lets a caller that waits for each script follow a run and end it early.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // Before image number `index` (counted from 0) of `count` is handed over.
    virtual void ScriptStarting(std::size_t index, std::size_t count, const std::string& source);
    // Asked before each image; true ends the run there.
    virtual bool StopRequested();
};

// One whole run, waiting for each script in turn.
RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform,
                        RunObserver& observer);
RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform);

} // namespace conversion
