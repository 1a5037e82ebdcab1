#pragma once

#include <string>

#include "catalog/CatalogImport.h"
#include "document/PlainTextStream.h"
#include "engine/ListingRun.h"
#include "export/DataFormat.h"
#include "format/Listing.h"

namespace tabulo {

// Lists state.StartDir in a data format (CSV, JSON, NDJSON or the HTML report) into `sink`: the
// same walk, filters, order and metadata readers as the list itself, with the settings as they are
// (the caller has fixed the pattern, see ListingRun::FixPattern). The layouts of the text list
// (folder headers and summaries, tree view, "<DIR>" rows) do not apply; with FoldersOnly the
// folders are written without their entries. The list ends with its totals and outcome also after
// an abort or an error. The caller flushes the sink.
RunResult WriteDataList(const ListSettings& settings, RunState& state, ByteSink& sink, const DataOptions& options,
                        const ListingServices& services);

// The same for a disk cataloguer's catalog file.
ImportResult WriteCatalogData(const ListSettings& settings, RunState& state, ByteSink& sink, const DataOptions& options,
                              const ListingServices& services, const std::string& catalogPath);

}  // namespace tabulo
