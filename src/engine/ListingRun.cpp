/*
 * Runs one listing from start to finish. Execute guards the shared RunState against an empty start
 * folder and a second run, resets the state and the document, writes the head, and has Walk pick
 * one of four walks. It then always writes the status texts, the summary, the HTML end and the
 * layout, even when the head or the walk threw. FixPattern, ApplyListingFont and FreeSpaceText are
 * static helpers and do not touch the run's members.
 */
#include "engine/ListingRun.h"

#include <exception>

#include "engine/FolderWalker.h"
#include "engine/NumberFormat.h"
#include "platform/Utf8.h"

namespace tabulo {

ListingRun::ListingRun(const ListSettings& settings, RunState& state, OutputDocument& document, const Locale& locale,
                       VolumeFacts& volumes, RunObserver& observer, FolderPrinter& printer,
                       AutoCommentsSource& autoComments, ArchiveLister& archives)
    : settings_(settings),
      state_(state),
      document_(document),
      locale_(locale),
      volumes_(volumes),
      observer_(observer),
      printer_(printer),
      autoComments_(autoComments),
      archives_(archives) {}

void ListingRun::FixPattern(ListSettings& settings) {
    // Counted in UTF-8 characters, not bytes: a four-character pattern such as "%SIZ" is replaced,
    // and "%NAME" itself (five) is kept.
    if (utf8::CharCount(settings.ActivePattern) < 5) settings.ActivePattern = "%NAME";
}

void ListingRun::ApplyListingFont(const ListSettings& settings, OutputDocument& document) {
    // With UseDefaultFont set, the font, size and 0x00BBGGRR colour from the settings are used;
    // otherwise Courier New at size 10 in black (colour 0).
    if (settings.UseDefaultFont)
        document.SetListingFont(settings.FontName, settings.FontSize, settings.FontColor);
    else
        document.SetListingFont("Courier New", 10, 0);
}

std::string ListingRun::FreeSpaceText(std::int64_t freeBytes, const std::string& separator) {
    std::int64_t f = freeBytes;
    // Only a positive count is divided, so zero or a negative count (for example -1) stays at or
    // below 0 and yields "0 KB free".
    if (f > 0) f /= 1024;
    // Up to 1024 KB is shown in KB: 1,048,576 bytes gives 1024 and, with ",", "1,024 KB free".
    // Above that the KB are divided again, so 5,000,000 bytes is 4882 KB and then "4 MB free",
    // rounded down.
    if (f <= 1024) return f > 0 ? FormatThousands(f, separator) + " KB free" : "0 KB free";
    return FormatThousands(f / 1024, separator) + " MB free";
}

void ListingRun::WriteHead() {
    const bool html = settings_.rbHTML;
    const OptionFlags& options = settings_.ListOptions;
    const std::string& startDir = state_.StartDir;
    if (html) {
        document_.AddNormalText("<html>");
        document_.AddNormalText("<head>");
        // Names are UTF-8: a page served without a charset would show "Björk" as "BjÃ¶rk".
        document_.AddNormalText("<meta charset=\"utf-8\">");
        document_.AddNormalText("<title>Directory of " + utf8::HtmlEscape(startDir) + "</title>");
        document_.AddNormalText("<style>body { font-family : Verdana,arial,helvetica; }</style>");
        document_.AddNormalText("</head>");
        document_.AddNormalText("<body>");
    }
    // The volume line is left out for network paths, and a volume with no label is shown as
    // "unknown".
    if (options.VolumeLabel && !volumes_.IsNetwork(startDir)) {
        std::string label = volumes_.Label(startDir);
        if (label.empty()) label = "unknown";
        std::string root = volumes_.MountPoint(startDir);
        // Control characters in the label and the mount point are replaced before they reach the
        // document, so they cannot break a line of the list.
        utf8::ReplaceControls(label);
        utf8::ReplaceControls(root);
        if (html) {
            document_.AddNormalText("<p>Volume in drive " + utf8::HtmlEscape(root) + " is " + utf8::HtmlEscape(label) +
                                    "</p>");
        } else {
            document_.SetLeftMargin(settings_.LeftMargin);
            document_.AddBoldText("Volume in drive " + root + " is " + label);
            // In plain text a blank line separates the volume line from the "Startdir is" line,
            // which follows only when FullPath is off.
            if (!options.FullPath) document_.AddNormalText("");
        }
    }
    if (!options.FullPath) {
        std::string shown = startDir;
        utf8::ReplaceControls(shown);
        if (html) {
            document_.AddNormalText("<p>Startdir is " + utf8::HtmlEscape(shown) + "</p>");
        } else {
            document_.SetLeftMargin(settings_.LeftMargin);
            document_.AddBoldText("Startdir is " + shown);
        }
    }
}

void ListingRun::Walk() {
    FolderWalker walker(settings_, state_, document_, locale_, observer_, printer_, autoComments_, archives_);
    const OptionFlags& options = settings_.ListOptions;
    state_.Level = 0;
    // Folders-only layout: status texts are set and events let through before any folder is read,
    // so an early abort request can be seen.
    if (options.FoldersOnly) {
        observer_.SetStatusPanel(0, "Please wait ...");
        observer_.SetStatusPanel(1, "Scanning " + state_.StartDir);
        observer_.SetDirLabel(state_.StartDir);
        observer_.ProcessMessages(state_);
        state_.SubfolderList.emplace();
        // The guard resets SubfolderList when this block is left, even by an exception.
        // FolderCount is therefore read from the list before the block ends.
        struct Release {
            RunState& state;
            ~Release() { state.SubfolderList.reset(); }
        } release{state_};
        if (settings_.IncludeFolders) {
            walker.SearchRecursive(state_.StartDir);
        } else {
            std::string name = state_.StartDir;
            // LowerCase wins when both case options are set; only the start folder goes into the
            // list when folders are not included.
            if (options.LowerCase)
                name = utf8::ToLower(name);
            else if (options.UpperCase)
                name = utf8::ToUpper(name);
            state_.SubfolderList->push_back(std::move(name));
        }
        walker.SearchOnlyDirectory();
        state_.FolderCount = static_cast<std::int32_t>(state_.SubfolderList->size());
    } else if (options.DosLikeListing) {
        walker.SearchCurrentDirectory(state_.StartDir);
    } else if (settings_.IncludeFolders) {
        walker.SearchRecursive(state_.StartDir);
    } else {
        // The single-folder walk is the only one that starts at Level 1; every other branch keeps
        // Level 0.
        state_.Level = 1;
        walker.SearchCurrentDirectory(state_.StartDir);
    }
}

void ListingRun::WriteTotalSummary() {
    const OptionFlags& options = settings_.ListOptions;
    // Nothing at all is written without the TotalSummary option, not even the free-space line.
    if (!options.TotalSummary) return;
    const std::string& sep = locale_.Formats().thousandsSeparator;
    const std::string totalKB = SummaryKB(state_.TotalSize, sep);
    const std::string freeText = FreeSpaceText(volumes_.FreeBytes(state_.StartDir), sep);
    if (settings_.rbHTML) {
        if (options.FoldersOnly) {
            document_.AddNormalText("<p>" + std::to_string(state_.FolderCount) + " folders found</p>");
        } else {
            document_.AddNormalText("<br>\r<p><b>Total summary:</b><br>");
            document_.AddNormalText(std::to_string(state_.FileCount) + " files found<br>");
            document_.AddNormalText("Total file size " + totalKB + " KB<br>");
            document_.AddNormalText(freeText + "</p>");
        }
        return;
    }
    // In plain text the margin is set once, and every summary line begins with a blank or "\r"
    // after it.
    document_.SetLeftMargin(settings_.LeftMargin);
    if (options.FoldersOnly) {
        document_.AddNormalText("\r " + std::to_string(state_.FolderCount) + " folders found");
    } else {
        document_.AddBoldText("\r Total summary:");
        document_.AddNormalText(" " + std::to_string(state_.FileCount) + " file(s) found");
        document_.AddNormalText(" Total file size " + totalKB + " KB");
        document_.AddNormalText(" " + freeText);
    }
}

RunResult ListingRun::Execute() {
    RunResult result;
    // An empty start folder returns before started is set, and nothing is touched.
    if (state_.StartDir.empty()) return result;
    // exchange returns the earlier value: true means a run already holds this state, so this call
    // leaves it alone. The guard below clears Running on every way out after the flag was taken.
    if (state_.Running.exchange(true)) return result;
    struct RunningGuard {
        RunState& state;
        ~RunningGuard() { state.Running = false; }
    } running{state_};
    result.started = true;

    bool descriptTableMade = false;
    try {
        observer_.ShowStatusWindow(kVersionLabel);
        observer_.ProcessMessages(state_);
        state_.Reset();
        // No subfolder list exists between runs; the folders-only walk creates its own.
        state_.SubfolderList.reset();
        document_.Clear();
        ResetID3TagInfo(state_.Metadata.id3);
        state_.Metadata.iptc.Clear();
        observer_.SetBusyCursor(true);
        observer_.SetCaption("Tabulo Pro   Directory of " + state_.StartDir);
        state_.ClusterSize = static_cast<std::uint32_t>(volumes_.ClusterSize(state_.StartDir));
        autoComments_.BeginRun();
        // Set only after BeginRun returned, so EndRun is called only for a run whose table was
        // created.
        descriptTableMade = true;
        WriteHead();
        Walk();
    } catch (const std::exception& e) {
        result.error = e.what();
    }

    // These steps run after a failure too, so the status window closes, the cursor resets, and the
    // document is laid out with whatever was written.
    const bool foldersOnly = settings_.ListOptions.FoldersOnly;
    observer_.SetStatusPanel(1, foldersOnly ? std::to_string(state_.FolderCount) + " folders found"
                                            : std::to_string(state_.FileCount) + " files found");
    observer_.SetStatusPanel(0, "Ready");
    observer_.CloseStatusWindow();
    observer_.SetBusyCursor(false);
    WriteTotalSummary();
    if (settings_.rbHTML) {
        document_.AddNormalText("</body>");
        document_.AddNormalText("</html>");
        observer_.HtmlListFinished();
    }
    document_.LayOut();
    if (descriptTableMade) autoComments_.EndRun();
    // The run never clears AbortRequested, so this reports a request made at any point of the run,
    // or before it.
    result.aborted = state_.AbortRequested;
    return result;
}

}  // namespace tabulo
