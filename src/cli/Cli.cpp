#include "cli/Cli.h"

#include <cerrno>
#include <cstring>

#include "app/CommandLineChoices.h"
#include "app/RunRequest.h"
#include "app/SettingsSession.h"
#include "catalog/CatalogImport.h"
#include "cli/CommandLine.h"
#include "cli/TerminalStatus.h"
#include "document/AtomicFile.h"
#include "document/Document.h"
#include "document/RtfWriter.h"
#include "export/DataFormat.h"
#include "platform/TabuloError.h"
#include "platform/Utf8.h"
#include "settings/Profiles.h"

namespace tabulo {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;  // complete, but some folders or files could not be read
constexpr int kExitInterrupted = 130;

// A message for one line of standard error: each run of line breaks in the program's messages
// becomes one blank.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c != '\r' && c != '\n')
            line += c;
        else if (line.empty() || line.back() != ' ')
            line += ' ';
    }
    return line;
}

Locale EffectiveLocale(const CliRequest& request, const CliIo& io) {
    Locale locale = request.localeName ? Locale::FromName(*request.localeName)
                                       : (io.locale ? *io.locale : Locale::FromEnvironment());
    LocaleFormats& f = locale.MutableFormats();
    if (request.dateFormat) f.shortDate = *request.dateFormat;
    if (request.timeFormat) f.longTime = *request.timeFormat;
    if (request.shortTimeFormat) f.shortTime = *request.shortTimeFormat;
    if (request.thousandsSeparator) f.thousandsSeparator = *request.thousandsSeparator;
    return locale;
}

int Usage(CliIo& io, const std::string& message) {
    io.err << "tabulo-cli: " << message << "\nTry 'tabulo-cli --help' for more information.\n";
    return kExitUsage;
}

// Whether the list is written as RTF: when asked for, or for a normal list going to a .rtf file.
bool WritesRtf(const CliRequest& request, const ListSettings& settings) {
    if (!request.outputFormat.empty()) return request.outputFormat == "rtf";
    const std::string& path = request.outputPath;
    return settings.rbNormal && path.size() > 4 && utf8::ToLower(path.substr(path.size() - 4)) == ".rtf";
}

// The data format the list is written in, if any: the one asked for, or for a list in normal
// format the one its file's name asks for.
std::optional<DataFormat> DataFormatOf(const CliRequest& request, const ListSettings& settings) {
    if (!request.outputFormat.empty()) return DataFormatNamed(request.outputFormat);
    if (!settings.rbNormal) return std::nullopt;
    return DataFormatForFileName(request.outputPath);
}

// How a data format is written, from the command line; throws TabuloError for options that do
// not fit it.
DataOptions DataOptionsOf(const CliRequest& request, DataFormat format) {
    DataOptions options;
    options.format = format;
    options.crlf = request.crlf;
    options.bom = request.bom;
    options.utc = request.utc;
    options.generator = std::string("tabulo-cli ") + TABULO_VERSION;
    for (const auto& [name, value] : request.assignments) {
        if (name != kSeparatorChoice || format != DataFormat::Csv) continue;
        const std::string separator = value == "comma"       ? ","
                                      : value == "semicolon" ? ";"
                                      : value == "space"     ? " "
                                      : value == "tab"       ? "\t"
                                                             : value;
        if (utf8::CharCount(separator) != 1 || separator == "\"" || separator == "\r" || separator == "\n") {
            throw TabuloError("the CSV separator must be one character other than a quote or a line break, not '" +
                              value + "'");
        }
        options.separator = separator;
    }
    return options;
}

// Where the list goes: standard output or a file that replaces the named one when the list is
// complete (an incomplete list is kept beside it). Text and the data formats stream out as they
// are made; RTF is collected in a document and written at the end.
class ListOutput {
  public:
    ListOutput(const CliRequest& request, const ListSettings& settings, ByteSink& standardOutput, bool data) {
        if (!request.outputPath.empty()) {
            file_ = std::make_unique<AtomicFile>(request.outputPath);
            fileSink_ = std::make_unique<FdSink>(file_->Fd());
        }
        sink_ = fileSink_ ? static_cast<ByteSink*>(fileSink_.get()) : &standardOutput;
        if (data) return;
        if (WritesRtf(request, settings)) {
            document_ = std::make_unique<tabulo::Document>();
        } else {
            stream_ = std::make_unique<PlainTextStream>(*sink_, request.crlf ? "\r\n" : "\n");
        }
    }

    ByteSink& Sink() { return *sink_; }

    OutputDocument& Document() {
        if (document_) return *document_;
        return *stream_;
    }

    // Writes out the rest of the list and puts a complete one in place. An incomplete list leaves
    // the named file as it was: the name it was kept under is returned (empty when it went to
    // standard output or into a special file). Throws TabuloError when writing failed.
    std::string Finish(bool complete) {
        if (document_) WriteRtf(*document_, *sink_);
        if (!sink_->Flush()) {
            const int error = sink_->Error() != 0 ? sink_->Error() : EIO;
            throw TabuloError(file_ ? file_->Failure(error)
                                    : "cannot write the list: " + std::string(std::strerror(error)));
        }
        if (!file_) return {};
        if (complete) {
            file_->Commit();
            return {};
        }
        return file_->KeepPartial();
    }

  private:
    std::unique_ptr<AtomicFile> file_;
    std::unique_ptr<FdSink> fileSink_;
    ByteSink* sink_ = nullptr;
    std::unique_ptr<PlainTextStream> stream_;
    std::unique_ptr<tabulo::Document> document_;
};

// The settings a run of tabulo-cli starts from and may save: the program's windows started as the
// desktop program starts them and, with --profile, a profile loaded on top. The command line's
// options then apply to these windows, and a save stores them as they stand.
class CliSettings {
  public:
    explicit CliSettings(const CliRequest& request)
        : session_(request.noSettings ? std::string()
                                      : (request.settingsFile ? *request.settingsFile : SettingsStore::DefaultPath()),
                   SettingsSession::Writes::WhenSaving) {}

    // Throws TabuloError for a combination of options that cannot be met.
    static void Check(const CliRequest& request) {
        if (request.noSettings && (request.profile || request.saveProfile || request.saveSettings ||
                                   request.listProfiles || request.settingsFile)) {
            throw TabuloError("--no-settings cannot be combined with options that read or write settings");
        }
        // An empty name would stand for the main settings: not what a profile option asks for.
        if ((request.profile && request.profile->empty()) || (request.saveProfile && request.saveProfile->empty())) {
            throw TabuloError("a profile name cannot be empty");
        }
        if (request.saveProfile && !UsableProfileName(*request.saveProfile)) {
            throw TabuloError("cannot use '" + *request.saveProfile +
                              "' as a profile name: it holds a backslash or a control character");
        }
    }

    std::vector<std::string> Profiles() { return session_.Profiles(); }

    // Names a settings file that is there but could not be read, once: the run goes on from the
    // factory settings, and the file is never written.
    void ReportStoreProblem(std::ostream& err) {
        const SettingsStore* store = session_.Store();
        if (!store || store->ReadProblem().empty() || problemReported_) return;
        problemReported_ = true;
        err << "tabulo-cli: cannot use the settings file '" << store->Path() << "': " << store->ReadProblem()
            << "; the factory settings are used\n";
    }

    // Starts the windows from the stored settings (the factory settings without a store) and
    // loads the profile; throws TabuloError for a profile that is not there.
    void Start(const CliRequest& request) {
        session_.Start();
        if (request.profile) session_.LoadProfileInForce(*request.profile);
    }

    // The settings of the run: the command line's options on top of the started windows.
    ListSettings Apply(const CliRequest& request) { return ApplyCommandLine(request.assignments, session_.Windows()); }

    // The Advanced window's preview line of a pattern, with the command line's options on top
    // (sizes as KB and lower case through the Options window, the number of digits).
    std::string Preview(const CliRequest& request, const std::string& pattern) {
        ProgramWindows& program = session_.Windows();
        ApplyCommandLine(request.assignments, program);
        program.options.SetBoxesFrom(program.main.Settings().ListOptions);
        return program.advanced.ParseLine(pattern);
    }

    // Saves the windows with the command line's options (profile and/or the main key): the main
    // group and exclusion lists, the Options window (its boxes follow the run's options), the
    // Advanced window and the page setup. Throws TabuloError when the store cannot be written.
    void Save(const CliRequest& request, const std::string& listedFolder) {
        if (!request.saveProfile && !request.saveSettings) return;
        if (!session_.HasStore()) {
            throw TabuloError("no place for the settings file: set TABULO_SETTINGS or HOME, or use --settings FILE");
        }
        session_.MatchWindowsToSettings(listedFolder);
        std::string error;
        if (request.saveProfile) error = session_.SaveProfile(*request.saveProfile);
        if (request.saveSettings) {
            if (std::string mainError = session_.SaveProfile({}); !mainError.empty()) error = std::move(mainError);
        }
        if (!error.empty()) throw TabuloError(error);
    }

  private:
    SettingsSession session_;
    bool problemReported_ = false;
};

}  // namespace

int RunCli(const std::vector<std::string>& args, CliIo& io) {
    CliRequest request;
    ListSettings settings;
    std::optional<DataOptions> data;
    std::unique_ptr<CliSettings> stored;
    try {
        request = ParseCommandLine(args);
        if (request.help) {
            io.out.Write(HelpText());
            io.out.Flush();
            return kExitOk;
        }
        if (request.version) {
            io.out.Write(std::string("tabulo-cli ") + TABULO_VERSION + "\n");
            io.out.Flush();
            return kExitOk;
        }
        CliSettings::Check(request);
        stored = std::make_unique<CliSettings>(request);
        if (request.listProfiles) {
            const std::vector<std::string> profiles = stored->Profiles();
            stored->ReportStoreProblem(io.err);
            for (const std::string& name : profiles)
                io.out.Write(name + "\n");
            io.out.Flush();
            return kExitOk;
        }
        const bool onlySaving = request.saveSettings || request.saveProfile;
        if (request.catalogPath) {
            if (!request.operands.empty()) return Usage(io, "a catalog is listed instead of a folder, not with one");
        } else if (!request.preview && (request.operands.size() > 1 || (request.operands.empty() && !onlySaving))) {
            return Usage(io, request.operands.empty() ? "no folder given" : "only one folder can be listed");
        }
        stored->Start(request);
        stored->ReportStoreProblem(io.err);
        if (request.preview) {
            io.out.Write(stored->Preview(request, *request.preview) + "\n");
            io.out.Flush();
            return kExitOk;
        }
        settings = stored->Apply(request);
        if (const auto format = DataFormatOf(request, settings)) data = DataOptionsOf(request, *format);
        if (request.bom && (!data || data->format != DataFormat::Csv)) {
            throw TabuloError("--bom is for CSV output only");
        }
    } catch (const TabuloError& e) {
        return Usage(io, e.what());
    }

    // A catalog's entries are not looked up on disk: its import has no start folder.
    std::string startFolder;
    if (!request.catalogPath && !request.operands.empty()) {
        const StartFolder folder = CheckStartFolder(request.operands[0]);
        if (!folder.problem.empty()) {
            io.err << "tabulo-cli: cannot list '" << request.operands[0] << "': " << folder.problem << "\n";
            return kExitFailed;
        }
        startFolder = folder.path;
    }
    try {
        stored->Save(request, startFolder);
    } catch (const TabuloError& e) {
        io.err << "tabulo-cli: " << OneLine(e.what()) << "\n";
        return kExitFailed;
    }
    if (request.operands.empty() && !request.catalogPath) return kExitOk;

    const Locale locale = EffectiveLocale(request, io);
    try {
        ListOutput output(request, settings, io.out, data.has_value());
        TerminalStatus status(io.err, io.errIsTerminal, io.interrupted, io.terminalWidth);
        RunState state;
        const RunRequest run{settings, startFolder, request.catalogPath, locale};
        const RunOutcome outcome = data ? ExecuteDataRun(run, *data, state, output.Sink(), status)
                                        : ExecuteRun(run, state, output.Document(), status);
        const std::string error = outcome.refused ? OldFormatMessage().text : outcome.error;
        const bool interrupted = outcome.aborted || (io.interrupted && io.interrupted->load());
        const std::string partial = output.Finish(error.empty() && !interrupted);

        if (io.errIsTerminal) io.err << status.Panel1() << "\n";
        const bool unreadable = status.ReportUnreadable();
        if (!partial.empty()) {
            io.err << "tabulo-cli: incomplete list written to '" << partial << "' ('" << request.outputPath
                   << "' left as it was)\n";
        }
        if (!error.empty()) {
            io.err << "tabulo-cli: " << OneLine(error) << "\n";
            return kExitFailed;
        }
        if (interrupted) return kExitInterrupted;
        return unreadable ? kExitUnreadable : kExitOk;
    } catch (const std::exception& e) {
        io.err << "tabulo-cli: " << OneLine(e.what()) << "\n";
        return kExitFailed;
    }
}

}  // namespace tabulo
