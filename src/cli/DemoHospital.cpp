#include "DemoHospital.h"

namespace opd::cli {

DemoHospital::DemoHospital(db::Connection& connection, Options options)
    : connection_(connection), options_(std::move(options)) {}

DemoHospital::Summary DemoHospital::generate(const std::function<void(const QString&)>&) {
    return {};
}

} // namespace opd::cli
