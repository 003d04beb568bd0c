#pragma once

class QTextStream;

namespace opd::cli {

class CommandLine;

// opd-admin price: what an item costs a visit at a moment on a window's path, one step a line
// ("class price=1000.00 RateA"), then "unit_price=X amount=Y". For a supervisor answering a patient.
int runPriceCommand(const CommandLine& line, QTextStream& out, QTextStream& err);

} // namespace opd::cli
