/*
 * Generator's part that writes the demo site's hospital record, out-patient settings and code
 * tables. writeSiteSettings inserts one fixed hospital row and one settings row, each only into an
 * empty table. writeCodeTables turns the demo's static lists into services, doctors, departments,
 * towns, companies and holidays through the codetables writers, keeping rows a site already has,
 * then runs the pricing and dosage demos. Along the way it fills Generator members (service IDs,
 * weights, complaints, doctors per service, town values, company accounts, holiday month-days and
 * the weighted service and town choosers), and these are filled even when the tables already held
 * rows.
 */
#include "Generator.h"

#include "app/NumberFormat.h"
#include "app/PasswordHash.h"
#include "cli/BatchInsert.h"
#include "cli/demo/DosageDemo.h"
#include "cli/demo/PricingDemo.h"
#include "cli/import/CodeTables.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace opd::cli::demo {

// Each of the two rows is written only into an empty table, so a rerun, or a site with its own
// settings, keeps what it has.
void Generator::writeSiteSettings() {
    say(QStringLiteral("Hospital information and module settings"));
    if (isEmpty(QStringLiteral("patient_data.tbHospitalInfo"))) {
        // Fixed identity and contact fields of the demo hospital plus its stat-time windows. The
        // weekend window runs 17:00 to 08:00 across midnight, and the holiday one spans the whole
        // day.
        QVariantMap info = {
            {QStringLiteral("HospitalID"), QStringLiteral("MMMC")},
            {QStringLiteral("Company"), QStringLiteral("MABINI MEMORIAL MEDICAL CENTER")},
            {QStringLiteral("Address1"), QStringLiteral("1260 E. RODRIGUEZ SR. AVENUE, QUEZON CITY")},
            {QStringLiteral("Address2"), QStringLiteral("METRO MANILA 1112, PHILIPPINES")},
            {QStringLiteral("TelephoneNo"), QStringLiteral("(02) 8723-0101")},
            {QStringLiteral("ClientName"), QString(QLatin1String(""))},
            {QStringLiteral("OPDWeekendStatTimeStart"), QStringLiteral("17:00:00")},
            {QStringLiteral("OPDWeekendStatTimeEnd"), QStringLiteral("08:00:00")},
            {QStringLiteral("OPDHolidayStatTimeStart"), QStringLiteral("00:00:00")},
            {QStringLiteral("OPDHolidayStatTimeEnd"), QStringLiteral("23:59:59")},
        };
        // Every name in this list and in off becomes a column of the one row, set to 1 or 0.
        const QStringList on = {QStringLiteral("IsHMORate"),
                                QStringLiteral("IsOPDstatRate"),
                                QStringLiteral("IsAllowOPDShowLabSpecimen"),
                                QStringLiteral("IsAllowOPDExportReport"),
                                QStringLiteral("IsAllowOPDShowDiscount"),
                                QStringLiteral("isAllowMultipleRequest"),
                                QStringLiteral("isAllowAssessmentDiscount"),
                                QStringLiteral("SeaFarer"),
                                QStringLiteral("IsNursePrint"),
                                QStringLiteral("IsLBDirectCharging"),
                                QStringLiteral("IsXRDirectCharging"),
                                QStringLiteral("isAllowTamblor"),
                                QStringLiteral("isAllowSpecializedCompanyRate")};
        const QStringList off = {QStringLiteral("IsAllowOPDChargeChangePrice"),
                                 QStringLiteral("isAllowOPDRegisterInpatient"),
                                 QStringLiteral("IsAllowOPDCheckLabSection"),
                                 QStringLiteral("IsAllowOPDAssessmentRateG"),
                                 QStringLiteral("isAllowOPDSearchBarangay"),
                                 QStringLiteral("isAllowOPDSearchCardNumber"),
                                 QStringLiteral("IsAllowOPDMABRate"),
                                 QStringLiteral("IsAllowOPDUpdateHMOLOA"),
                                 QStringLiteral("IsAllowOPDSearchDocBySched"),
                                 QStringLiteral("IsAllowOPDPatientClass"),
                                 QStringLiteral("isAllowOPDPayCode"),
                                 QStringLiteral("allowEndConsultation"),
                                 QStringLiteral("isAllowOPFileNumbering"),
                                 QStringLiteral("isAllowCreateNewIDnum"),
                                 QStringLiteral("AllowZeroOnHand"),
                                 QStringLiteral("isAllowBIRChargeslipSetting"),
                                 QStringLiteral("Bygeneric"),
                                 QStringLiteral("IsUSDirectCharging"),
                                 QStringLiteral("IsCTDirectCharging"),
                                 QStringLiteral("IsHSDirectCharging")};
        for (const QString& name : on)
            info.insert(name, 1);
        // off is applied after on, so a name placed in both lists would end as 0.
        for (const QString& name : off)
            info.insert(name, 0);
        // Writes the map as a single row of the hospital table.
        c_.insertRow(QStringLiteral("patient_data.tbHospitalInfo"), info);
    }
    if (isEmpty(QStringLiteral("patient_data.tbOPD_Settings"))) {
        // Combined markups carry their own rates rather than a rule. Some equal the sum of their
        // parts (stat 20 + weekend 25 = 45), others are lower (holiday 30 + weekend 25 would be
        // 55, but 40 is set). All stay at or below MaxMarkupRate 50.
        QVariantMap settings = {
            {QStringLiteral("SettingID"), 1},
            {QStringLiteral("isAllowCF4Entries"), QStringLiteral("1")},
            {QStringLiteral("isAllowCf4OnRegistration"), QStringLiteral("0")},
            {QStringLiteral("IsAllowEROnOPDRegistrationList"), QStringLiteral("1")},
            {QStringLiteral("IsAllowCompanyRateAsRateH"), QStringLiteral("0")},
            // Saturday afternoons and all of Sunday carry the weekend rate.
            {QStringLiteral("dtWeekendStartMarkup"), QStringLiteral("12:00:00")},
            {QStringLiteral("dtWeekendEndMarkup"), QStringLiteral("23:59:59")},
            {QStringLiteral("dtWeekendStartMarkup2"), QStringLiteral("00:00:00")},
            {QStringLiteral("dtWeekendEndMarkup2"), QStringLiteral("23:59:59")},
            {QStringLiteral("OPDStatRate"), 20},
            {QStringLiteral("HolidayRate"), 30},
            {QStringLiteral("AfterFivePmRate"), 20},
            {QStringLiteral("WeekendRate"), 25},
            {QStringLiteral("MaxMarkupRate"), 50},
            {QStringLiteral("StatAndAfterFivePmRate"), 40},
            {QStringLiteral("StatAndWeekendRate"), 45},
            {QStringLiteral("HolidayAndWeekend"), 40},
            {QStringLiteral("HolidayAndAfterFivePmRate"), 40},
            {QStringLiteral("WeekendAfterFive"), 35},
        };
        // As a careful site runs: a cash patient's nurse may order, and a visit with requests or an
        // assessment pending is not discharged until they are done or cancelled.
        const QStringList on = {QStringLiteral("isAllowCodeIncVitalSigns"),
                                QStringLiteral("isAllowValidationOnChargingEntries"),
                                QStringLiteral("isAllowOPDAssessmentCompanyRate"),
                                QStringLiteral("isAllowAfterFivePMRate"),
                                QStringLiteral("isAllowHolidayRate"),
                                QStringLiteral("isAllowNewOPStatRate"),
                                QStringLiteral("isAllowWeekendRate"),
                                QStringLiteral("isAllowAfterFiveAllRevenues"),
                                QStringLiteral("isAssesmentMarkUp"),
                                QStringLiteral("isPostChargeMarkUp"),
                                QStringLiteral("IsAllowCheckIfInternational"),
                                QStringLiteral("isAllowRequestChargeOnCashPatient")};
        // These flags are stored as integer 0, while the first few flags in the map above are the
        // strings "1" and "0".
        const QStringList off = {QStringLiteral("isAllowDischargeWithPending"),
                                 QStringLiteral("isAllowPromptApprovalNumEntry"),
                                 QStringLiteral("IsAllowSendClearance"),
                                 QStringLiteral("IsAllowSysandPathExamForm"),
                                 QStringLiteral("isAllowSearchRequestOtherDept"),
                                 QStringLiteral("isAllowSelectionOnItemPackage"),
                                 QStringLiteral("isAllowOPDLocationClassification"),
                                 QStringLiteral("isAllowAfterFiveLabChemOnly"),
                                 QStringLiteral("isAllowHomeService"),
                                 QStringLiteral("isAllowSocializeHMORate"),
                                 QStringLiteral("isAllowAfterSixPMRate")};
        for (const QString& name : on)
            settings.insert(name, 1);
        for (const QString& name : off)
            settings.insert(name, 0);
        c_.insertRow(QStringLiteral("patient_data.tbOPD_Settings"), settings);
    }
}

// All draws here come from CodeStream with the seed and run in list order, so the same seed gives
// the same doctors, names and rooms.
void Generator::writeCodeTables() {
    Random random(options_.seed, CodeStream);
    const std::vector<QVariant> last = listOf(surnames);
    const std::vector<QVariant> male = listOf(maleNames);
    const std::vector<QVariant> female = listOf(femaleNames);

    // The code tables go through the same writers as `opd-admin import`; rows a site already has stay.
    using codetables::OnExisting;
    QList<codetables::Service> service;
    QList<codetables::Doctor> doctor;
    // Doctor IDs count up from 1001; the final value minus 1000 is the doctor count reported at
    // the end.
    int doctorNumber = 1000;
    // The per-service members are appended in step, so index i of serviceIds_, serviceWeights_,
    // complaints_ and doctorsOf_ all describe services[i].
    for (const Service& s : services) {
        serviceIds_.emplace_back(QString::fromUtf8(s.id));
        serviceWeights_.push_back(s.weight);
        complaints_.push_back(listOf(s.complaints));
        doctorsOf_.emplace_back();
        service << codetables::Service{serviceIds_.back().toString(), QString::fromUtf8(s.name)};
        for (int i = 0; i < s.doctors; ++i) {
            const QString id = QString::number(++doctorNumber);
            doctorsOf_.back().emplace_back(id);
            // 45% of doctors draw a woman's first name; the surname is drawn independently, and a
            // second surname draw fills the following field.
            const bool woman = random.chance(0.45);
            const int floor = random.between(2, 5);
            // Room text is RM, a floor 2–5, then a room 1–20 padded to two places.
            const QString clinic = QStringLiteral("RM %1%2").arg(floor).arg(padded(random.between(1, 20), 2));
            const QString lastName = random.pick(last).toString();
            const QString firstName = random.pick(woman ? female : male).toString();
            doctor << codetables::Doctor{id,
                                         lastName,
                                         firstName,
                                         random.pick(last).toString(),
                                         QString::fromUtf8(s.specialist),
                                         clinic,
                                         serviceIds_.back().toString()};
        }
    }
    // OnExisting::Keep leaves rows a site already has; the lists are still built in full so the
    // members above are complete.
    codetables::writeServices(c_, service, OnExisting::Keep);
    codetables::writeDoctors(c_, doctor, OnExisting::Keep);
    // The chooser is built only after every service is appended, so its indices line up with
    // serviceIds_.
    serviceChoice_ = Weighted(serviceWeights_);

    QList<codetables::Department> departments;
    for (const Revenue& r : revenues) {
        codetables::Department d;
        d.id = QString::fromUtf8(r.id);
        d.name = QString::fromUtf8(r.name);
        d.locationId = QString::fromUtf8(r.location);
        // Only PH and CS get a stock-card revenue ID, equal to their own ID; every other
        // department gets an empty one.
        const bool stock = d.id == QLatin1String("PH") || d.id == QLatin1String("CS");
        d.stockCardRevenueId = stock ? d.id : QString();
        departments << d;
    }
    codetables::writeDepartments(c_, departments, OnExisting::Keep);

    // The registration types are the fixed list every database gets from its schema.

    std::vector<qint64> townWeights;
    // townValues_ is filled whether or not the address table is written, so town choices work on a
    // database that already has its towns. Each entry holds town, province and zip.
    for (const Town& t : towns) {
        townWeights.push_back(t.weight);
        townValues_.push_back({text(t.town), text(t.province), text(t.zip)});
    }
    townChoice_ = Weighted(townWeights);
    // Unlike the tables above, towns are written only when the address table is completely empty.
    if (isEmpty(QStringLiteral("build_file.tbCoAddress"))) {
        QList<codetables::Town> list;
        for (const auto& t : townValues_)
            list << codetables::Town{t[0].toString(), t[1].toString(), t[2].toString()};
        codetables::writeTowns(c_, list, OnExisting::Keep);
    }

    QList<codetables::Company> company;
    for (const Company& co : companies) {
        companyAccounts_.push_back(text(co.account));
        company << codetables::Company{QString::fromUtf8(co.account), QString::fromUtf8(co.name),
                                       QString::fromUtf8(co.address), co.hmo != 0, co.rateH != 0};
    }
    codetables::writeCompanies(c_, company, OnExisting::Keep);
    writePricingDemo(c_, options_.seed, progress_);
    writeDosageDemo(c_);

    // Fixed holidays recur on their day every year; the movable ones are this year's.
    for (const FixedHoliday& h : fixedHolidays)
        holidayMonthDays_.push_back(h.month * 100 + h.day);
    // holidayMonthDays_ above stores month*100+day (e.g. 12/25 as 1225) for each fixed holiday
    // regardless of this check; the dated holiday rows below go only into an empty table.
    if (isEmpty(QStringLiteral("build_file.tbCoHolidays"))) {
        BatchInsert holiday(c_, QStringLiteral("build_file.tbCoHolidays"),
                            {QStringLiteral("HolidayDate"), QStringLiteral("HolidayMonthDay"),
                             QStringLiteral("HolidayName"), QStringLiteral("HolidayGreeting"),
                             QStringLiteral("isFixed")});
        // Each row gets the holiday's day count turned into a stamp (days * day), its month-day as
        // MM-DD text, name, greeting and the isFixed flag.
        auto add = [&](qint64 days, const char* name, const char* greeting, int fixed) {
            const Civil c = civilFromDays(days);
            holiday.add({stampText(days * day),
                         QStringLiteral("%1-%2").arg(padded(c.month, 2), padded(c.day, 2)), text(name),
                         text(greeting), fixed});
        };
        for (const FixedHoliday& h : fixedHolidays)
            add(daysFromCivil(thisYear_, h.month, h.day), h.name, h.greeting, 1);
        // Holy Week days count back from this year's Easter Sunday: Thursday 3 days before, Friday
        // 2, Saturday 1.
        const qint64 easterSunday = easter(thisYear_);
        add(easterSunday - 3, "MAUNDY THURSDAY", "A blessed Holy Week.", 0);
        add(easterSunday - 2, "GOOD FRIDAY", "A blessed Holy Week.", 0);
        add(easterSunday - 1, "BLACK SATURDAY", "A blessed Holy Week.", 0);
        // Steps back from 31 August to the last day on or before it for which weekday() returns 1.
        qint64 heroes = daysFromCivil(thisYear_, 8, 31);
        while (weekday(heroes) != 1)
            --heroes;
        add(heroes, "NATIONAL HEROES DAY", "Mabuhay ang mga bayani!", 0);
        holiday.flush();
    }
    // The doctor count covers every doctor built here, whether or not writeDoctors inserted it.
    say(QStringLiteral("Code tables: %1 services, %2 doctors, %3 revenue codes, %4 towns, %5 accounts")
            .arg(std::size(services))
            .arg(doctorNumber - 1000)
            .arg(std::size(revenues))
            .arg(std::size(towns))
            .arg(std::size(companies)));
}

} // namespace opd::cli::demo
