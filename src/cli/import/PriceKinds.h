#pragma once

#include "cli/import/CodeImport.h"

#include <memory>

namespace opd::cli {

// The price lists a hospital keeps in spreadsheets: examinations and services of the departments with
// their rates, medicines and supplies with their stock per location, and packages.
std::shared_ptr<ImportKind> makeExaminationImport();
std::shared_ptr<ImportKind> makeStockItemImport();
std::shared_ptr<ImportKind> makePackageImport();

} // namespace opd::cli
