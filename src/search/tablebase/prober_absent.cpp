// The prober of an engine built without the probing library: no table is ever
// loaded, and setting a path says so.
#include "search/tablebase/tablebase.h"

bool tbAvailable() { return false; }

int tbLargest() { return 0; }

TbLoadReport tbLoad(const std::string& paths) {
    TbLoadReport report;
    if (!paths.empty() && paths != "<empty>")
        report.problems.push_back("this engine was built without tablebase probing, no tables loaded");
    return report;
}

bool tbProbeWdl(TbWdl&) { return false; }

bool tbProbeRoot(TbRootResult&) { return false; }
