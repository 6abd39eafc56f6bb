#include "frontend/search_host.h"

#include "board/variant.h"
#include "frontend/book.h"
#include "frontend/input/search_input.h"
#include "frontend/report/console_report.h"
#include "frontend/report/uci_report.h"
#include "search/search_host.h"

namespace {

// Each kind of record belongs to one dialect; its writer writes it.
void writeReport(const SearchReport& record) {
    switch (record.kind) {
        case ReportKind::ConsoleLine:
        case ReportKind::ConsoleSpeed:
        case ReportKind::ConsoleMove:
            writeConsoleReport(record);
            return;
        default:
            writeUciReport(record);
    }
}

// The book holds standard chess positions only.
bool probeBookMove(Move& move) { return !chess960Mode && bookProbe(move); }

}  // namespace

void installSearchHost() {
    searchHost = SearchHost{writeReport, obeySearchInput, holdSearchAnswer, pauseSearch, probeBookMove};
}
