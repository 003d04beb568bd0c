#include "ResultDemo.h"

#include "DemoCatalogue.h"

#include <array>

namespace opd::cli::demo {

namespace {

// Common serviceDiagnoses of an out-patient clinic, by service in the order of the demo's services.
const std::array<const char*, 17> serviceDiagnoses = {
    "I10 E119 R509 J029 K30 R42 R5381 J209",              // internal medicine
    "J069 A09 R509 Z00129 Z23 L309 R1110 J00",            // pediatrics
    "Z3400 N939 R102 Z390 N926 Z124",                     // OB-gyne
    "Z4801 R1030 N6320 K4090 Z4802 Z09",                  // surgery
    "Z0000 Z021 R509 R519 J00 Z0289",                     // family medicine
    "M5450 M25561 S93401A M25511",                        // orthopedics
    "H538 H1033 H5712 H269",                              // ophthalmology
    "H9201 J029 J3489 H9190 R040",                        // ENT
    "L309 L299 L700 B359",                                // dermatology
    "R079 R002 I10 R0602",                                // cardiology
    "R053 J45909 A159 R0609",                             // pulmonology
    "R519 R202 G40909 I639",                              // neurology
    "G4700 F419 F329",                                    // psychiatry
    "R300 R109 R319 N200",                                // urology
    "Z5189 M5450 I69351 M542",                            // rehabilitation medicine
    "K0889 Z0120 K029",                                   // dental
    "S0181XA R509 R0609 R079 W540XXA R1010 W19XXXA R569", // emergency medicine
};

// A stream of its own, so that the rest of the demo stays as it was.
constexpr quint64 resultStream = 0x5e5u;

} // namespace

ResultDemo::ResultDemo(quint64 seed) : random_(seed, resultStream) {}

QStringList ResultDemo::columns() {
    return {QStringLiteral("DiagnosisID1"), QStringLiteral("DiagnosisID2"), QStringLiteral("DiagnosisID3"),
            QStringLiteral("ServDateStart1"), QStringLiteral("ServDateEnd1")};
}

QVariantList ResultDemo::forVisit(int service, Stamp admitted, Stamp discharged) {
    const QVariant null;
    if (!discharged || service < 0 || service >= int(serviceDiagnoses.size()))
        return {null, null, null, null, null};
    static const auto lists = [] {
        std::array<std::vector<QString>, serviceDiagnoses.size()> out;
        for (size_t s = 0; s < serviceDiagnoses.size(); ++s)
            for (const QString& code : QString::fromLatin1(serviceDiagnoses[s]).split(QLatin1Char(' ')))
                out[s].push_back(code);
        return out;
    }();
    const std::vector<QString>& codes = lists[size_t(service)];
    QVariantList row;
    const int count = random_.chance(0.1) ? 3 : random_.chance(0.3) ? 2 : 1;
    const int first = random_.below(qint64(codes.size()));
    for (int k = 0; k < 3; ++k)
        row << (k < count && k < int(codes.size()) ? QVariant(codes[size_t((first + k) % codes.size())])
                                                   : null);
    const Stamp start = admitted + random_.between(5, 30) * 60;
    row << stampText(std::min(start, discharged)) << stampText(discharged);
    return row;
}

} // namespace opd::cli::demo
