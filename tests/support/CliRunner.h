#pragma once

#include <algorithm>
#include <atomic>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/ChildProcess.h"
#include "support/TempTree.h"

namespace tabulo::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tabulo-cli in-process from the factory settings, in UTC, with the fixed test locale
// (dd.MM.yyyy, HH:mm:ss, "." between digit groups).
inline CliRun RunCliInProcess(const std::vector<std::string>& args, const std::atomic<bool>* interrupted = nullptr) {
    IsolateSettings();
    PinTimeZone();
    static const Locale locale;
    StringSink out;
    std::ostringstream err;
    CliIo io{out, err};
    io.locale = &locale;
    io.interrupted = interrupted;
    CliRun run;
    run.status = RunCli(args, io);
    run.out = out.text;
    run.err = err.str();
    return run;
}

// RunCliInProcess as the user nobody (see RunAsNobody), for runs about permissions. A child that
// could not drop its privileges gives status -1 and the reason in `err`.
inline CliRun RunCliAsNobody(const std::vector<std::string>& args) {
    const ChildResult child = RunAsNobody([&args] {
        const CliRun run = RunCliInProcess(args);
        return std::to_string(run.status) + "\n" + std::to_string(run.out.size()) + "\n" + run.out + run.err;
    });
    CliRun run;
    std::istringstream in(child.output);
    std::size_t outSize = 0;
    if (!child.ok || !(in >> run.status >> outSize) || in.get() != '\n') {
        run.status = -1;
        run.err = child.output;
        return run;
    }
    const std::string rest(std::istreambuf_iterator<char>(in), {});
    run.out = rest.substr(0, outSize);
    run.err = rest.substr(std::min(outSize, rest.size()));
    return run;
}

}  // namespace tabulo::test
