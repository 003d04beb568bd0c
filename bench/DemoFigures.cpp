// Figures of the demo generator.
#include "Bench.h"

#include "cli/DemoHospital.h"

namespace opd::bench {

namespace {

constexpr int patients = 20000;
constexpr int visits = 100000;

// A whole demo hospital of 20,000 patients and 100,000 visits (with the ICD-10 list and the code
// tables) into an empty scratch database next to the measured one: the time the generator needs per
// 100,000 visits.
Registration generate("demo.generate_100k_visits", [](Context& context) {
    Measurement m;
    for (int i = 0; i < context.samples(3); ++i) {
        QString why;
        auto scratch = ScratchDatabase::create(context.url, &why);
        if (!scratch)
            return Measurement::skip(why);
        cli::DemoHospital::Options options;
        options.patients = patients;
        options.visits = visits;
        options.seed = static_cast<quint64>(i + 1);
        cli::DemoHospital demo(scratch->connection(), options);
        m.samplesMs.push_back(timeMs([&] { demo.generate(); }) * 100000.0 / visits);
    }
    return m;
});

} // namespace

} // namespace opd::bench
