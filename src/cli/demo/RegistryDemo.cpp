/*
 * Builds the demo patients and their out-patient visits in four stages: planPatients() sets
 * registration times, planVisits() spreads visit times over the past year and ties each visit to a
 * patient, writePatients() writes the patient rows, and writeVisits() writes the visits with their
 * vital signs, histories and bills. The stages must run in that order, because planVisits() reads
 * firstNewPatient_ and moves new patients' registration times, and writeVisits() reads the
 * hospNum, birthDays, account, combo and list fields that writePatients() stores in patients_.
 * Each stage builds its own Random from options_.seed and its own stream constant, so the same
 * seed gives the same data.
 */
#include "Generator.h"
#include "ResultDemo.h"

#include "app/NumberFormat.h"
#include "app/PasswordHash.h"
#include "cli/BatchInsert.h"
#include "cli/import/CodeTables.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace opd::cli::demo {

// When each patient was first registered: most before the year of visits, the others during it,
// numbered in the order they came.
void Generator::planPatients() {
    // A stream of its own, so changing how visits are drawn leaves the registration times
    // unchanged.
    Random random(options_.seed, PatientPlan);
    const int n = options_.patients;
    // The visit window covers 365 days including today, so it starts 364 days back, at midnight in
    // `day` units.
    const Stamp windowStart = (today_ - 364) * day;
    // Leap days are ignored, so this lands a few days short of ten calendar years.
    const Stamp tenYearsAgo = windowStart - 10 * 365 * day;
    // Seventy percent of the patients, rounded down, registered before the window, and at least
    // one whenever there are any patients. For example, n = 10 gives 7 and n = 1 gives 1, so
    // planVisits() always has a known patient to pick from.
    const int before = n == 0 ? 0 : std::max(1, static_cast<int>(n * 0.7));
    patients_.resize(static_cast<size_t>(n));
    std::vector<Stamp> early, late;
    // Times are drawn uniformly and sorted afterwards, so the patient index follows registration
    // time.
    for (int i = 0; i < before; ++i)
        early.push_back(tenYearsAgo +
                        static_cast<Stamp>(random.unit() * static_cast<double>(windowStart - tenYearsAgo)));
    for (int i = before; i < n; ++i)
        late.push_back(windowStart +
                       static_cast<Stamp>(random.unit() * static_cast<double>(now_ - windowStart)));
    std::sort(early.begin(), early.end());
    std::sort(late.begin(), late.end());
    // All early times fall before windowStart and all late ones fall after it, so the two sorted
    // lists joined end to end stay in order.
    for (int i = 0; i < n; ++i)
        patients_[static_cast<size_t>(i)].created =
            i < before ? early[static_cast<size_t>(i)] : late[static_cast<size_t>(i - before)];
    // This is the index of the first patient registered during the window. planVisits() gives
    // these patients their first visit on their registration day.
    firstNewPatient_ = before;
}

// Only fixed month/day holidays are matched, encoded as month * 100 + day (for example, 25
// December is 1225), so the same dates count in every year.
bool Generator::isHoliday(qint64 days) const {
    const Civil c = civilFromDays(days);
    return std::find(holidayMonthDays_.begin(), holidayMonthDays_.end(), c.month * 100 + c.day) !=
           holidayMonthDays_.end();
}

// Visit times over the past 365 days up to now: clinics from 07:00 to 19:00, busiest in the morning
// and on weekdays; the emergency room round the clock. Then each visit gets its patient: a patient
// registered during the year comes on the day of registration, the others return at random.
void Generator::planVisits() {
    Random random(options_.seed, VisitPlan);
    const qint64 firstDay = today_ - 364;
    // The seconds already elapsed today, used to keep today's visits from lying in the future.
    const int nowSecs = static_cast<int>(now_ - today_ * day);
    std::vector<qint64> clinicWeights, erWeights;
    for (qint64 d = firstDay; d <= today_; ++d) {
        // Entries 1 to 7 are the weights for weekday(d). A holiday gets 15 whatever its weekday.
        static const int byWeekday[] = {0, 100, 100, 100, 100, 95, 45, 12};
        qint64 w = isHoliday(d) ? 15 : byWeekday[weekday(d)];
        qint64 er = 100;
        if (d == today_) {
            // Today's clinic weight is scaled by the share of the 07:00–19:00 day that has passed.
            // At 10:00 that is 3 of 12 hours, so 100 becomes 25, and before 07:00 it becomes 0.
            w = w * std::clamp<qint64>(nowSecs - 7 * hour, 0, 12 * hour) / (12 * hour);
            // The emergency room's weight for today shrinks by the share of the whole day that has
            // passed.
            er = er * nowSecs / day;
        }
        clinicWeights.push_back(w * 1000);
        erWeights.push_back(er * 1000);
    }
    const Weighted clinicDay(clinicWeights), erDay(erWeights);
    // One weight per clinic hour, starting at 07:00, so pick() returns an hour offset from 07:00.
    const Weighted clinicHour({14, 18, 16, 13, 9, 5, 8, 7, 5, 3, 2, 1}); // 07:00 .. 18:00
    visits_.reserve(static_cast<size_t>(options_.visits));
    for (int i = 0; i < options_.visits; ++i) {
        // About one visit in twenty is an emergency. A visit also goes to the emergency room when
        // no day has any clinic weight, so clinicDay is never picked from an empty total.
        const bool er = random.chance(0.05) || clinicDay.total() == 0;
        const qint64 d = firstDay + (er ? erDay : clinicDay).pick(random);
        // A visit must not lie after now when it falls today; otherwise it may fall at any second
        // up to 23:59:59.
        const int limit = d == today_ ? nowSecs : static_cast<int>(day) - 1;
        int secs;
        if (er) {
            secs = random.between(0, limit);
        } else {
            // A random second within the chosen clinic hour.
            secs = static_cast<int>((7 + clinicHour.pick(random)) * hour) + random.below(hour);
            // A clinic time that lies past now today is drawn again between 07:00 and now. The
            // max() keeps the range valid if now is before 07:00, and the min() below then clamps
            // the time to now.
            if (secs > limit)
                secs = random.between(7 * hour, std::max(limit, 7 * static_cast<int>(hour)));
        }
        visits_.push_back({d * day + std::min(secs, limit), er, 0});
    }
    // The visits are sorted by time, so the assignment pass below sees them in the order they
    // happened.
    std::stable_sort(visits_.begin(), visits_.end(),
                     [](const PlannedVisit& a, const PlannedVisit& b) { return a.at < b.at; });

    Random assign(options_.seed, VisitAssignment);
    int known = firstNewPatient_; // patients registered before the current visit
    int due = firstNewPatient_;   // new patients whose registration time has come
    const int n = options_.patients;
    for (PlannedVisit& v : visits_) {
        // Moves due past every new patient whose planned registration time is not after this
        // visit.
        while (due < n && patients_[static_cast<size_t>(due)].created <= v.at)
            ++due;
        // The earliest due new patient who has no visit yet takes this one, and their registration
        // time moves to the visit time. A new patient therefore registers at their first visit,
        // and patients_ stays sorted by created. When no new patient is waiting, the visit goes to
        // a random already-registered patient. New patients whose time never comes before the last
        // visit keep their planned time and get no visit.
        if (known < due) {
            patients_[static_cast<size_t>(known)].created = v.at;
            v.patient = known++;
        } else {
            v.patient = assign.below(known);
        }
    }
    say(QStringLiteral("Planned %1 visits").arg(visits_.size()));
}

void Generator::writePatients() {
    Random random(options_.seed, PatientStream);
    // philHealthNumber() draws from this stream through patientRandom_. The pointer is cleared at
    // the end, when the local Random goes out of scope.
    patientRandom_ = &random;
    const std::vector<QVariant> last = listOf(surnames);
    const std::vector<QVariant> male = listOf(maleNames);
    const std::vector<QVariant> female = listOf(femaleNames);
    const std::vector<QVariant> street = listOf(streets);
    const std::vector<QVariant> barangay = listOf(barangays);
    const std::vector<QVariant> occupation = listOf(occupations);
    const std::vector<QVariant> religion = listOf(religions);
    const std::vector<QVariant> mobile = listOf(mobilePrefixes);
    const std::vector<QVariant> blood = listOf(bloodTypes);
    // The common surnames are much more common.
    std::vector<qint64> surnameWeights;
    // Weights by list position: the first 12 surnames have weight 12, the next 28 have weight 5
    // and the rest have weight 2, so the list is expected to start with the most common names.
    for (size_t i = 0; i < last.size(); ++i)
        surnameWeights.push_back(i < 12 ? 12 : i < 40 ? 5 : 2);
    const Weighted surname(surnameWeights);
    // Ages 0 to 95 in bands, younger people more numerous.
    const int bandFrom[] = {0, 5, 15, 25, 45, 65};
    const int bandTo[] = {4, 14, 24, 44, 64, 95};
    // Band weights that line up with bandFrom and bandTo.
    const Weighted ageBand({10, 15, 14, 28, 22, 11});
    const QVariant single = QStringLiteral("SINGLE"), married = QStringLiteral("MARRIED"),
                   widowed = QStringLiteral("WIDOWED"), separated = QStringLiteral("SEPARATED");
    const QVariant male1 = QStringLiteral("M"), female1 = QStringLiteral("F"),
                   outPatient = QStringLiteral("O");
    // PatientTypeCombo as registration writes it: 0 personal, 1 HMO, 2 company.
    const QVariant personal = QStringLiteral("0"), hmo = QStringLiteral("1"), company = QStringLiteral("2");
    const QVariant filipino = QStringLiteral("FILIPINO");
    const Civil todayCivil = civilFromDays(today_);

    // Card numbers run from 1 in patient order.
    qint64 cardNumber = 0;

    BatchInsert master(
        c_, QStringLiteral("patient_data.tbMaster"),
        {QStringLiteral("HospNum"),     QStringLiteral("LastName"),    QStringLiteral("FirstName"),
         QStringLiteral("MiddleName"),  QStringLiteral("Sex"),         QStringLiteral("BirthDate"),
         QStringLiteral("Age"),         QStringLiteral("CivilStatus"), QStringLiteral("BloodType"),
         QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),    QStringLiteral("Town"),
         QStringLiteral("Province"),    QStringLiteral("ZipCode"),     QStringLiteral("ContactNumber"),
         QStringLiteral("CardNumber"),  QStringLiteral("AccountNum"),  QStringLiteral("PatientType"),
         QStringLiteral("UserID"),      QStringLiteral("CreatedDate")});
    BatchInsert master2(c_, QStringLiteral("patient_data.tbMaster2"),
                        {QStringLiteral("HospNum"), QStringLiteral("Occupation"),
                         QStringLiteral("Nationality"), QStringLiteral("Religion"),
                         QStringLiteral("FatherName"), QStringLiteral("MotherName"),
                         QStringLiteral("SpouseName"), QStringLiteral("EmergencyContact"),
                         QStringLiteral("EmergencyContactNumber"), QStringLiteral("PhilHealthNum"),
                         QStringLiteral("SeniorCitizenID"), QStringLiteral("BirthPlace")});
    master2.follows(master);
    BatchInsert card(c_, QStringLiteral("billing.tbCardHeader"),
                     {QStringLiteral("CardNumber"), QStringLiteral("HospNum"), QStringLiteral("Points"),
                      QStringLiteral("OddPoints")});

    // A mobile prefix followed by seven random digits, zero-padded.
    auto phone = [&] {
        const QString prefix = random.pick(mobile).toString();
        return QVariant(prefix + padded(random.below(10000000), 7));
    };

    const qint64 n = static_cast<qint64>(patients_.size());
    for (qint64 i = 0; i < n; ++i) {
        Patient& p = patients_[static_cast<size_t>(i)];
        // Patients are numbered in registration order, so hospital numbers rise with their
        // registration day.
        p.hospNum = formatNumber(*hospNumFormat_, ++lastHospNum_, floorDiv(p.created, day));
        p.female = random.chance(0.54);
        const QVariant lastName = last[static_cast<size_t>(surname.pick(random))];
        const QVariant firstName = random.pick(p.female ? female : male);
        const QVariant middleName =
            random.chance(0.93) ? last[static_cast<size_t>(surname.pick(random))] : null;

        const int band = ageBand.pick(random);
        const int age = random.between(bandFrom[band], bandTo[band]);
        // The age holds as of today, so a birthday still to come this year moves the birth year
        // back one. For example, with today in June, age 30 and a birth month of August, the
        // patient was born 31 years before this year.
        int by = todayCivil.year - age;
        const int bm = random.between(1, 12);
        // A non-leap year's month lengths are used, so 29 February is never drawn.
        const int bd = random.between(1, QDate(2001, bm, 1).daysInMonth());
        if (bm > todayCivil.month || (bm == todayCivil.month && bd > todayCivil.day))
            --by;
        p.birthDays = daysFromCivil(by, bm, bd);
        if (p.birthDays * day > p.created) // nobody is registered before birth: a newborn then
            p.birthDays = floorDiv(p.created, day) - random.below(60);
        // The age is recomputed from the final birth date, because the newborn case can change it.
        const int monthsNow = monthsBetween(p.birthDays, today_);
        const int ageNow = monthsNow / 12;

        QVariant civil = single;
        // Civil status is drawn only from age 20: 30% single, 58% married, 8% widowed, 4%
        // separated. Under 60, widowed becomes married, so only patients aged 60 and over are
        // widowed.
        if (ageNow >= 20) {
            const double r = random.unit();
            civil = r < 0.30 ? single : r < 0.88 ? married : r < 0.96 ? widowed : separated;
            if (ageNow < 60 && civil == widowed)
                civil = married;
        }
        // A town entry holds the town, the province and the zip code, in that order, matching the
        // Town, Province and ZipCode columns.
        const auto& town = townValues_[static_cast<size_t>(townChoice_.pick(random))];
        const QString houseNumber = QString::number(random.between(1, 2999));
        const QVariant house = QString(houseNumber + QLatin1Char(' ') + random.pick(street).toString());
        const QVariant contact = random.chance(0.9) ? phone() : null;
        QVariant cardValue = null;
        // Fifteen percent of patients get a card "8800" plus eight digits, with 0–500 points and
        // odd points from 0.00 to 0.99.
        if (random.chance(0.15)) {
            cardValue = QString(QStringLiteral("8800") + padded(++cardNumber, 8));
            card.add({cardValue, p.hospNum, random.between(0, 500), random.between(0, 99) / 100.0});
        }
        // Most patients pay for themselves; some come through an HMO or their employer.
        const double account = random.unit();
        // Ten percent of patients get one of the first hmoCount accounts as HMO patients and five
        // percent get one of the remaining company accounts. Everyone else is their own account,
        // keyed by hospital number.
        if (account < 0.10) {
            p.account = companyAccounts_[static_cast<size_t>(random.below(hmoCount))];
            p.combo = hmo;
            p.hmo = true;
        } else if (account < 0.15) {
            p.account = companyAccounts_[static_cast<size_t>(
                hmoCount + random.below(qint64(companyAccounts_.size()) - hmoCount))];
            p.combo = company;
        } else {
            p.account = p.hospNum;
            p.combo = personal;
        }
        // These are kept for writeVisits(), which copies them into ListLastName and ListZipCode. A
        // missing zip code becomes an empty string there rather than null.
        p.listLastName = lastName.toString().toUpper();
        p.listZipCode = town[2].isNull() ? QVariant(QString()) : town[2];
        master.add({p.hospNum,
                    lastName,
                    firstName,
                    middleName,
                    p.female ? female1 : male1,
                    stampText(p.birthDays * day),
                    ageText(monthsNow),
                    civil,
                    random.chance(0.4) ? random.pick(blood) : null,
                    house,
                    random.pick(barangay),
                    town[0],
                    town[1],
                    town[2],
                    contact,
                    cardValue,
                    p.account,
                    outPatient,
                    clerk_,
                    stampText(p.created)});

        // Thirty percent of patients get extra details. A spouse is named only when married, the
        // mother's surname is the middle name (or the last name when there is none), and under-18s
        // are students.
        if (random.chance(0.3)) {
            const QVariant spouse = civil == married
                                        ? QVariant(random.pick(p.female ? male : female).toString() +
                                                   QLatin1Char(' ') + lastName.toString())
                                        : null;
            master2.add(
                {p.hospNum, ageNow < 18 ? QVariant(QStringLiteral("STUDENT")) : random.pick(occupation),
                 filipino, random.pick(religion),
                 QString(random.pick(male).toString() + QLatin1Char(' ') + lastName.toString()),
                 QString(random.pick(female).toString() + QLatin1Char(' ') +
                         (middleName.isNull() ? lastName : middleName).toString()),
                 spouse,
                 QString(random.pick(p.female ? male : female).toString() + QLatin1Char(' ') +
                         lastName.toString()),
                 phone(), random.chance(0.6) ? philHealthNumber() : null,
                 ageNow >= 60 ? QVariant(QStringLiteral("SC-") + padded(random.below(100000000), 8)) : null,
                 town[0]}); // born where they live
        }
        // Progress is reported every 50,000 patients.
        if ((i + 1) % 50000 == 0)
            say(QStringLiteral("Patients: %1 of %2").arg(i + 1).arg(n));
    }
    // Writes the rows still held in each batch.
    master.flush();
    master2.flush();
    card.flush();
    patientRandom_ = nullptr;
    say(QStringLiteral("Patients: %1").arg(n));
}

// "12-345678901-2"
QVariant Generator::philHealthNumber() {
    // Valid only while writePatients() is running, since patientRandom_ points at its local
    // Random. The region runs from 01 to 19, and the last digit is random rather than computed.
    Random& random = *patientRandom_;
    const QString region = padded(random.between(1, 19), 2);
    const QString number = padded(random.below(1000000000), 9);
    return QString(region + QLatin1Char('-') + number + QLatin1Char('-') + QString::number(random.below(10)));
}

void Generator::writeVisits() {
    Random random(options_.seed, VisitStream);
    const std::vector<QVariant> diagnosis = listOf(diagnoses);
    const std::vector<QVariant> medication = listOf(medications);
    const std::vector<QVariant> finding = listOf(findings);
    const std::vector<QVariant> referrer = listOf(referrers);
    const std::vector<QVariant> reason = listOf(referralReasons);
    // pick() + 1 gives the stored code: 1 Online, 2 On-Site, 3 Referral, 4 Walk-in.
    const Weighted registrationType({12, 55, 8, 25}); // Online, On-Site, Referral, Walk-in
    const QVariant active = QStringLiteral("A"), revoked = QStringLiteral("R");
    const QVariant zero = 0;
    std::vector<QVariant> opdHosts, erHosts;
    for (int i = 1; i <= 4; ++i)
        opdHosts.emplace_back(QStringLiteral("OPD-WS0%1").arg(i));
    for (int i = 1; i <= 2; ++i)
        erHosts.emplace_back(QStringLiteral("ER-WS0%1").arg(i));
    const QVariant nurseInitials = QStringLiteral("ARS");
    // How consultations end: E consultation, A for admission, M DAMA/HAMA or for ER, D dead on arrival;
    // and their classification (8 sent home, 0 admitted and discharged, 10 medical certificate, 12 referral,
    // 1 stayed over 24 hours, 7 referred — only visits that came referred).
    const Weighted outcome({930, 40, 25, 5});
    const QVariant outcomeCodes[] = {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("M"),
                                     QStringLiteral("D")};
    const Weighted classification({700, 100, 80, 50, 20});
    // Each code lines up by index with a weight in classification.
    const QVariant classificationCodes[] = {QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("10"),
                                            QStringLiteral("12"), QStringLiteral("1")};

    // Adds ResultDemo's columns after the visit columns. forVisit() must return its values in that
    // same order.
    ResultDemo results(options_.seed);
    BatchInsert visit(c_, QStringLiteral("patient_data.tbOutPatient"),
                      QStringList{QStringLiteral("IDNum"),
                       QStringLiteral("HospNum"),
                       QStringLiteral("AdmDate"),
                       QStringLiteral("DcrDate"),
                       QStringLiteral("BillingDate"),
                       QStringLiteral("OPDStatus"),
                       QStringLiteral("ERNum"),
                       QStringLiteral("RegistrationType"),
                       QStringLiteral("UserID"),
                       QStringLiteral("HostName"),
                       QStringLiteral("ServiceID1"),
                       QStringLiteral("ServiceID2"),
                       QStringLiteral("DoctorID1"),
                       QStringLiteral("DoctorID2"),
                       QStringLiteral("AccountNum"),
                       QStringLiteral("PatientTypeCombo"),
                       QStringLiteral("HMOApprovalNum"),
                       QStringLiteral("LateCharges"),
                       QStringLiteral("Age"),
                       QStringLiteral("ChiefComplaint"),
                       QStringLiteral("ReasonOfReferral"),
                       QStringLiteral("ReferredFrom"),
                       QStringLiteral("OPClassification"),
                       QStringLiteral("Tamblor"),
                       QStringLiteral("ListLastName"),
                       QStringLiteral("ListZipCode")} + ResultDemo::columns());
    BatchInsert vitals(c_, QStringLiteral("station.tbNurseVitalSigns"),
                       {QStringLiteral("Idnum"), QStringLiteral("TransDate"), QStringLiteral("BP"),
                        QStringLiteral("Temperature"), QStringLiteral("PulseRate"),
                        QStringLiteral("RespRate"), QStringLiteral("O2Sat"), QStringLiteral("NInitial")});
    BatchInsert history(c_, QStringLiteral("patient_data.tbOutPatientHistory"),
                        {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDiagnosis"),
                         QStringLiteral("Findings"), QStringLiteral("Medications"),
                         QStringLiteral("ChiefComplaints"), QStringLiteral("Height"),
                         QStringLiteral("Weight"), QStringLiteral("UserID"), QStringLiteral("Transdate")});
    history.follows(visit);
    BatchInsert bill(c_, QStringLiteral("billing.tbPatientBill"),
                     {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("BillDate"),
                      QStringLiteral("Amount"), QStringLiteral("AmountPaid")});

    const qint64 total = static_cast<qint64>(visits_.size());
    for (qint64 i = 0; i < total; ++i) {
        const PlannedVisit& v = visits_[static_cast<size_t>(i)];
        // v.patient is the index that planVisits() assigned.
        const Patient& p = patients_[static_cast<size_t>(v.patient)];
        const qint64 visitDay = floorDiv(v.at, day);
        const bool today = visitDay == today_;
        const int months = monthsBetween(p.birthDays, visitDay);
        const int age = months / 12;
        // The visit ID is numbered from the running counter and the visit day.
        const QVariant id = formatNumber(*idNumFormat_, ++lastIdNum_, visitDay);

        int service = emergency;
        if (!v.er) {
            service = serviceChoice_.pick(random);
            // Seventy percent of children under 15 go to pediatrics, and pediatrics drawn for
            // someone 19 or older goes to internal or family medicine instead. OB-GYN is only for
            // females aged 14 and over; everyone else goes to pediatrics if under 19 and to
            // internal medicine otherwise. Patients aged 15 to 18 may keep pediatrics.
            if (age < 15 && random.chance(0.7))
                service = pediatrics;
            if (service == pediatrics && age >= 19)
                service = random.chance(0.5) ? internalMedicine : familyMedicine;
            if (service == obGyne && (!p.female || age < 14))
                service = age < 19 ? pediatrics : internalMedicine;
        }
        int second = -1;
        // Seven percent of clinic visits get a second service, dropped if it repeats the first or
        // is OB-GYN or pediatrics.
        if (!v.er && random.chance(0.07)) {
            second = serviceChoice_.pick(random);
            if (second == service || second == obGyne || second == pediatrics)
                second = -1;
        }
        // A revoked visit is never discharged, billed or given vital signs.
        const bool isRevoked = random.chance(0.01);
        Stamp discharged = 0, billed = 0;
        // A visit is discharged 20 to 240 minutes after arrival, in 25% of today's visits and 95%
        // of earlier ones. A discharge that would lie after now is dropped, and the visit stays
        // open.
        if (!isRevoked && random.chance(today ? 0.25 : 0.95)) {
            discharged = v.at + random.between(20, 240) * minute + random.below(60);
            if (discharged > now_)
                discharged = 0;
        }
        // Thirty percent of discharged visits are billed 5 to 90 minutes after discharge, unless
        // that would lie after now.
        if (discharged && random.chance(0.3)) {
            billed = discharged + random.between(5, 90) * minute;
            if (billed > now_)
                billed = 0;
        }
        // Emergency patients register at the desk: On-Site.
        const int registration = v.er ? 2 : registrationType.pick(random) + 1;
        QVariant status = isRevoked ? revoked : active;
        QVariant classified = null;
        // An open visit stays A, or R if revoked. Only a discharged visit gets an outcome code and
        // a classification, and half of the referred ones are classified 7.
        if (discharged) {
            status = outcomeCodes[outcome.pick(random)];
            classified = registration == 3 && random.chance(0.5)
                             ? QVariant(QStringLiteral("7"))
                             : classificationCodes[classification.pick(random)];
        }
        const auto& complaints = complaints_[static_cast<size_t>(service)];

        // The values must follow the column list above. An ER number is drawn only for emergency
        // visits, and 80% of HMO patients' visits carry an LOA approval number.
        visit.add(QVariantList{id,
                   p.hospNum,
                   stampText(v.at),
                   discharged ? QVariant(stampText(discharged)) : null,
                   billed ? QVariant(stampText(billed)) : null,
                   status,
                   v.er ? QVariant(formatNumber(*erNumFormat_, ++lastErNum_, visitDay)) : null,
                   registration,
                   clerk_,
                   v.er ? random.pick(erHosts) : random.pick(opdHosts),
                   serviceIds_[static_cast<size_t>(service)],
                   second >= 0 ? serviceIds_[static_cast<size_t>(second)] : null,
                   random.pick(doctorsOf_[static_cast<size_t>(service)]),
                   second >= 0 ? random.pick(doctorsOf_[static_cast<size_t>(second)]) : null,
                   p.account,
                   p.combo,
                   p.hmo && random.chance(0.8)
                       ? QVariant(QStringLiteral("LOA-") + padded(random.below(100000000), 8))
                       : null,
                   zero,
                   ageText(months),
                   random.pick(complaints),
                   registration == 3 ? random.pick(reason) : null,
                   registration == 3 ? random.pick(referrer) : null,
                   classified,
                   zero,
                   p.listLastName,
                   p.listZipCode} + results.forVisit(service, v.at, discharged));

        // Vital signs are taken 5 to 30 minutes after arrival, for 60% of today's visits and 90%
        // of earlier ones, and skipped if that time is still to come.
        if (!isRevoked && random.chance(today ? 0.6 : 0.9)) {
            const Stamp taken = v.at + random.between(5, 30) * minute;
            if (taken <= now_) {
                const bool fever = random.chance(0.15);
                // Systolic pressure runs from 90 to 160 and diastolic from 60 to 100, both in
                // steps of 10.
                const QString systolic = QString::number(random.between(9, 16) * 10);
                QVariant bp =
                    QString(systolic + QLatin1Char('/') + QString::number(random.between(6, 10) * 10));
                QVariant temperature = QString::number(
                    (fever ? random.between(375, 399) : random.between(360, 374)) / 10.0, 'f', 1);
                QVariant pulse = QString::number(random.between(60, 110));
                QVariant resp = QString::number(random.between(14, 24));
                // Some are left incomplete: the out-patient list shows those in colour.
                if (random.chance(0.08)) {
                    switch (random.below(4)) {
                    case 0:
                        bp = null;
                        break;
                    case 1:
                        temperature = null;
                        break;
                    case 2:
                        pulse = null;
                        break;
                    default:
                        resp = null;
                        break;
                    }
                }
                // Oxygen saturation runs from 94 to 100.
                vitals.add({id, stampText(taken), bp, temperature, pulse, resp,
                            QString::number(random.between(94, 100)), nurseInitials});
            }
        }
        // Thirty percent of discharged visits get a history dated at discharge, with heights of
        // 145–185 and weights of 42–95 for adults, and 50–170 and 3–60 for children.
        if (discharged && random.chance(0.3)) {
            const bool adult = age >= 18;
            history.add({id, p.hospNum, random.pick(diagnosis), random.pick(finding), random.pick(medication),
                         random.pick(complaints),
                         QString::number(adult ? random.between(145, 185) : random.between(50, 170)),
                         QString::number(adult ? random.between(42, 95) : random.between(3, 60)), nurse_,
                         stampText(discharged)});
        }
        if (billed) {
            // Whole pesos from 300 to 15,000, in centavos, half of them with 50 centavos added.
            // For example, 1234 gives 123,450 centavos, written as "1234.50".
            const int centavos = random.between(300, 15000) * 100 + (random.chance(0.5) ? 50 : 0);
            // Most bills are settled; a few patients still owe some or all of theirs.
            const int paid = random.chance(0.92) ? centavos : random.chance(0.5) ? 0 : centavos / 2;
            bill.add({p.hospNum, id, stampText(billed), QString::number(centavos / 100.0, 'f', 2),
                      QString::number(paid / 100.0, 'f', 2)});
        }
        // Progress is reported every 100,000 visits.
        if ((i + 1) % 100000 == 0)
            say(QStringLiteral("Visits: %1 of %2").arg(i + 1).arg(total));
    }
    // Writes each batch's remaining rows. The row counts reported below include everything added.
    visit.flush();
    vitals.flush();
    history.flush();
    bill.flush();
    say(QStringLiteral("Visits: %1, vital signs: %2, histories: %3, bills: %4")
            .arg(total)
            .arg(vitals.rows())
            .arg(history.rows())
            .arg(bill.rows()));
}

} // namespace opd::cli::demo
