/*
 * Checks a nurse's vital-sign entry box by box and as a whole, and reads and writes readings in
 * the station vital-signs table. The VitalSignRules functions touch no database: checkValue tests
 * one box against the rules table, checkPressure pairs systolic with diastolic, and checkEntry
 * runs them in turn, returning the first refusal alone or else the confirmations the nurse must
 * answer. The VitalSigns methods work through the connection c_, and add, correct and remove each
 * run in one transaction that also writes the visit's height and weight or a station log. A blood
 * pressure is stored as one "systolic/diastolic" text, built by bloodPressureText and split back
 * by splitBloodPressure.
 */
#include "VitalSigns.h"

#include "db/Connection.h"
#include "db/procs/PatientData.h"

#include <QRegularExpression>

namespace opd::clinical {

const QString VitalSignRules::confirmText = QStringLiteral("Is this Entry Correct ?");
const QString VitalSignRules::invalidEntryText = QStringLiteral("INVALID ENTRY!");
const QString VitalSignRules::emptyEntryText =
    QStringLiteral("Please fill up atleast one entry on the form.");

namespace {

// What a box takes: its number pattern, the values no patient can have, and the usual range outside
// which the nurse confirms. A bound of 0 is not checked.
struct FieldRule {
    VitalField field;
    const char* name;
    const char* pattern;
    const char* shape; // the pattern as the message says it
    double lowest, highest;
    double confirmBelow, confirmAbove;
};

// Example: a systolic of 210 matches its pattern and lies within 20 to 300, so it is not refused,
// but it is above 200, so the nurse confirms it. A confirm bound of 0 skips that side, so oxygen
// saturation, height and weight are never confirmed and the respiratory rate is confirmed only
// above 100.
const FieldRule rules[] = {
    {VitalField::Systolic, "The systolic pressure", "^\\d{1,3}$", "a whole number", 20, 300, 70, 200},
    {VitalField::Diastolic, "The diastolic pressure", "^\\d{1,3}$", "a whole number", 10, 250, 50, 150},
    // A temperature is taken in degrees Celsius: one typed in Fahrenheit by habit (98.6) is refused
    // rather than stored as a fever no one survives.
    {VitalField::Temperature, "The temperature", "^\\d{1,2}(\\.\\d{1,2})?$", "a number of degrees Celsius",
     25, 45, 37, 42},
    {VitalField::PulseRate, "The pulse rate", "^\\d{1,3}$", "a whole number per minute", 10, 300, 50, 110},
    {VitalField::RespRate, "The respiratory rate", "^\\d{1,3}$", "a whole number per minute", 1, 150, 0, 100},
    {VitalField::O2Sat, "The oxygen saturation", "^\\d{1,3}(\\.\\d)?$", "a percentage", 1, 100, 0, 0},
    {VitalField::Height, "The height", "^\\d{1,3}(\\.\\d{1,2})?$", "a number of centimetres", 1, 300, 0, 0},
    {VitalField::Weight, "The weight", "^\\d{1,4}(\\.\\d{1,2})?$", "a number of pounds", 1, 1500, 0, 0},
};

// A linear search over the table; a field not listed falls back to the first rule, the systolic
// one.
const FieldRule& ruleOf(VitalField field) {
    for (const FieldRule& r : rules)
        if (r.field == field)
            return r;
    return rules[0];
}

// Six significant digits print a bound as "25" or "1500" rather than with trailing decimals.
QString number(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

QString VitalSignRules::fieldName(VitalField field) {
    return QString::fromLatin1(ruleOf(field).name);
}

VitalCheck VitalSignRules::checkValue(VitalField field, const QString& text, double lowTemperature) {
    // The rule is copied so that the temperature's low confirm bound can be the caller's
    // lowTemperature without touching the table; with lowTemperature 35.5, a reading of 35 asks
    // for confirmation, and with 0 no low temperature is confirmed.
    FieldRule r = ruleOf(field);
    if (field == VitalField::Temperature)
        r.confirmBelow = lowTemperature;
    const QString value = text.trimmed();
    // An empty box is accepted here; whether at least one box must be filled is decided by
    // checkEntry.
    if (value.isEmpty())
        return {VitalCheck::Kind::Accept, field, {}};
    if (!QRegularExpression(QLatin1String(r.pattern)).match(value).hasMatch())
        return {VitalCheck::Kind::Refuse, field,
                QStringLiteral("%1 must be %2 (\"%3\" is not).")
                    .arg(QLatin1String(r.name), QLatin1String(r.shape), value)};
    // Example: "98.6" matches the temperature pattern of one or two digits and up to two decimals,
    // but 98.6 is above 45 and is refused by the range below, not by the pattern.
    const double v = value.toDouble();
    if (v < r.lowest || v > r.highest)
        return {VitalCheck::Kind::Refuse, field,
                QStringLiteral("%1 of %2 cannot be right: it is taken from %3 to %4.")
                    .arg(QLatin1String(r.name), value, number(r.lowest), number(r.highest))};
    // Reached only by a value already inside the possible range, so a confirmation never hides a
    // refusal.
    if ((r.confirmBelow > 0 && v < r.confirmBelow) || (r.confirmAbove > 0 && v > r.confirmAbove))
        return {VitalCheck::Kind::Confirm, field,
                QStringLiteral("%1 of %2 is outside the usual range.\n%3")
                    .arg(QLatin1String(r.name), value, confirmText)};
    return {VitalCheck::Kind::Accept, field, {}};
}

VitalCheck VitalSignRules::checkPressure(const QString& systolic, const QString& diastolic) {
    const QString s = systolic.trimmed(), d = diastolic.trimmed();
    // A pressure felt at the pulse has no diastolic value; one heard without its systolic value is no
    // pressure at all.
    if (s.isEmpty() && !d.isEmpty())
        return {VitalCheck::Kind::Refuse, VitalField::Systolic,
                QStringLiteral("A blood pressure needs its systolic value, as 120 / 80 or 120 / alone when "
                               "it is felt at the pulse; fill it in or empty the diastolic box.")};
    // Compared as whole numbers: "80" over "120" is refused, while a systolic value with an empty
    // diastolic box is accepted as a pressure felt at the pulse.
    if (!d.isEmpty() && s.toInt() < d.toInt())
        return {VitalCheck::Kind::Refuse, VitalField::Systolic, invalidEntryText};
    return {VitalCheck::Kind::Accept, VitalField::Systolic, {}};
}

QList<VitalCheck> VitalSignRules::checkEntry(const VitalEntry& e, const QDateTime& admission, bool requireOne,
                                             double lowTemperature) {
    // The order here decides which refusal the nurse sees first. Height and weight are not among
    // these boxes and are never checked by checkEntry.
    const std::pair<VitalField, const QString*> boxes[] = {
        {VitalField::Systolic, &e.systolic},       {VitalField::Diastolic, &e.diastolic},
        {VitalField::Temperature, &e.temperature}, {VitalField::PulseRate, &e.pulseRate},
        {VitalField::RespRate, &e.respRate},       {VitalField::O2Sat, &e.o2Sat},
    };
    if (requireOne) {
        bool any = false;
        // Oxygen saturation alone does not count as a filled entry.
        for (const auto& [field, text] : boxes)
            any = any || (field != VitalField::O2Sat && !text->trimmed().isEmpty());
        if (!any)
            return {{VitalCheck::Kind::Refuse, VitalField::Systolic, emptyEntryText}};
    }
    QList<VitalCheck> confirmations;
    // Every box passes its own check before the pressure pair and the times are tested, so a badly
    // typed number is reported before a mismatched pair.
    for (const auto& [field, text] : boxes) {
        const VitalCheck check = checkValue(field, *text, lowTemperature);
        if (check.kind == VitalCheck::Kind::Refuse)
            return {check};
        if (check.kind == VitalCheck::Kind::Confirm)
            confirmations << check;
    }
    if (const VitalCheck pressure = checkPressure(e.systolic, e.diastolic); !pressure.accepted())
        return {pressure};
    if (!e.start.isValid() || !e.end.isValid())
        return {{VitalCheck::Kind::Refuse, VitalField::Systolic,
                 QStringLiteral("The reading needs its start and end time.")}};
    // An invalid admission time skips this test, so a reading for a visit with no admission date
    // is not held to one.
    if (admission.isValid() && e.start < admission)
        return {{VitalCheck::Kind::Refuse, VitalField::Systolic,
                 QStringLiteral("The reading cannot start before the patient's admission (%1).")
                     .arg(admission.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")))}};
    if (e.end < e.start)
        return {{VitalCheck::Kind::Refuse, VitalField::Systolic,
                 QStringLiteral("The reading cannot end before it starts.")}};
    // An empty list means the entry is accepted outright; otherwise each confirmation's message is
    // put to the nurse.
    return confirmations;
}

// Example: "120" and "" give "120/"; two empty boxes give "/".
QString bloodPressureText(const QString& systolic, const QString& diastolic) {
    return systolic.trimmed() + QLatin1Char('/') + diastolic.trimmed();
}

// Examples: "120/80" gives 120 and 80, "120/" gives 120 and an empty diastolic, "120" without a
// slash is all systolic, and "/" gives two empty parts.
PressureParts splitBloodPressure(const QString& stored) {
    const QString text = stored.trimmed();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    PressureParts parts;
    parts.systolic = slash < 0 ? text : text.left(slash).trimmed();
    if (!text.isEmpty() && text != QLatin1String("/") && text != QLatin1String("0") &&
        text != QLatin1String("0/"))
        parts.diastolic = slash < 0 ? QString() : text.mid(slash + 1).trimmed();
    return parts;
}

// ---- storage ----------------------------------------------------------------------------------------

namespace {

// A missing start falls back to the admission date, and a missing end to the start and then the
// admission date; text columns come back as empty strings rather than null. The text ends in its
// WHERE clause so that callers append an AND or an ORDER BY.
const QString selectReadings = QStringLiteral(
    "SELECT v.TransNum, v.Idnum, COALESCE(v.TransDate, o.AdmDate) AS TransDate,"
    " COALESCE(v.TransDateEnd, v.TransDate, o.AdmDate) AS TransDateEnd, COALESCE(v.BP, '') AS BP,"
    " COALESCE(v.Temperature, '') AS Temperature, COALESCE(v.PulseRate, '') AS PulseRate,"
    " COALESCE(v.RespRate, '') AS RespRate, COALESCE(v.O2Sat, '') AS O2Sat,"
    " COALESCE(v.NInitial, '') AS NInitial"
    " FROM station.tbNurseVitalSigns v LEFT JOIN patient_data.tbOutPatient o ON o.IDNum = v.Idnum"
    " WHERE v.Idnum = ?");

VitalReading readingOf(const db::ResultSet::Row& r) {
    VitalReading v;
    v.transNum = r.integer(QStringLiteral("TransNum"));
    v.idNum = r.text(QStringLiteral("Idnum"));
    v.start = r.dateTime(QStringLiteral("TransDate"));
    v.end = r.dateTime(QStringLiteral("TransDateEnd"));
    v.bp = r.text(QStringLiteral("BP"));
    v.temperature = r.text(QStringLiteral("Temperature"));
    v.pulseRate = r.text(QStringLiteral("PulseRate"));
    v.respRate = r.text(QStringLiteral("RespRate"));
    v.o2Sat = r.text(QStringLiteral("O2Sat"));
    v.encoder = r.text(QStringLiteral("NInitial"));
    return v;
}

} // namespace

// Newest first orders by transaction number alone; otherwise readings follow their start time,
// with the transaction number breaking ties.
QList<VitalReading> VitalSigns::list(const QString& idNum, bool newestFirst) {
    const QString order = newestFirst ? QStringLiteral(" ORDER BY v.TransNum DESC")
                                      : QStringLiteral(" ORDER BY TransDate, v.TransNum");
    QList<VitalReading> out;
    for (const auto& row : c_.query(selectReadings + order, {idNum.trimmed()}))
        out << readingOf(row);
    return out;
}

QList<VitalReading> VitalSigns::readings(const QString& idNum) {
    return list(idNum, true);
}

QList<VitalReading> VitalSigns::readingsInOrder(const QString& idNum) {
    return list(idNum, false);
}

// Both the visit and the transaction number must match, so the number of another visit's reading
// gives nothing.
std::optional<VitalReading> VitalSigns::reading(const QString& idNum, qint64 transNum) {
    const db::ResultSet rows =
        c_.query(selectReadings + QStringLiteral(" AND v.TransNum = ?"), {idNum.trimmed(), transNum});
    if (rows.isEmpty())
        return std::nullopt;
    return readingOf(rows.first());
}

// Only the most recent history row by Transdate is read.
std::optional<HeightWeight> VitalSigns::heightWeight(const QString& idNum) {
    const db::ResultSet rows =
        c_.query(QStringLiteral("SELECT COALESCE(Height, '') AS Height, COALESCE(Weight, '') AS Weight"
                                " FROM patient_data.tbOutPatientHistory WHERE IDNum = ?"
                                " ORDER BY Transdate DESC LIMIT 1"),
                 {idNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return HeightWeight{rows.first().text(QStringLiteral("Height")),
                        rows.first().text(QStringLiteral("Weight"))};
}

QDateTime VitalSigns::admission(const QString& idNum) {
    return db::ResultSet::toDateTime(c_.scalar(
        QStringLiteral("SELECT AdmDate FROM patient_data.tbOutPatient WHERE IDNum = ?"), {idNum.trimmed()}));
}

bool VitalSigns::isComplete(const QString& idNum) {
    // Any result other than the text "1" counts as incomplete.
    return db::patient_data::fn_WithCompleteVitalSigns(c_, idNum.trimmed()) == QLatin1String("1");
}

void VitalSigns::writeSize(const QString& idNum, const std::optional<HeightWeight>& size) {
    // Without a size the history is left as it is; with one, every history row of the visit takes
    // the same height and weight, since the update matches on IDNum alone.
    if (!size)
        return;
    c_.execute(
        QStringLiteral("UPDATE patient_data.tbOutPatientHistory SET Height = ?, Weight = ? WHERE IDNum = ?"),
        {size->height.trimmed(), size->weight.trimmed(), idNum.trimmed()});
}

// The insert and the size are committed together; the returned number is the TransNum the table
// assigned to the new row.
qint64 VitalSigns::add(const QString& idNum, const VitalEntry& e, const QString& employee,
                       const std::optional<HeightWeight>& size) {
    db::TransactionGuard transaction(c_);
    const qint64 number = c_.insertRow(QStringLiteral("station.tbNurseVitalSigns"),
                                       {{QStringLiteral("Idnum"), idNum.trimmed()},
                                        {QStringLiteral("Temperature"), e.temperature.trimmed()},
                                        {QStringLiteral("BP"), bloodPressureText(e.systolic, e.diastolic)},
                                        {QStringLiteral("PulseRate"), e.pulseRate.trimmed()},
                                        {QStringLiteral("RespRate"), e.respRate.trimmed()},
                                        {QStringLiteral("TransDate"), e.start},
                                        {QStringLiteral("NInitial"), employee},
                                        {QStringLiteral("TransDateEnd"), e.end},
                                        {QStringLiteral("O2Sat"), e.o2Sat.trimmed()}},
                                       QStringLiteral("TransNum"))
                              .toLongLong();
    writeSize(idNum, size);
    transaction.commit();
    return number;
}

VitalSigns::Outcome VitalSigns::correct(const QString& idNum, qint64 transNum, const VitalEntry& e,
                                        const QString& employee, const std::optional<HeightWeight>& size) {
    db::TransactionGuard transaction(c_);
    // Matching on both the visit and the transaction number keeps a correction from landing on
    // another patient's reading.
    const int changed = c_.execute(
        QStringLiteral(
            "UPDATE station.tbNurseVitalSigns SET Temperature = ?, BP = ?, PulseRate = ?, RespRate = ?,"
            " TransDate = ?, NInitial = ?, TransDateEnd = ?, O2Sat = ? WHERE Idnum = ? AND TransNum = ?"),
        {e.temperature.trimmed(), bloodPressureText(e.systolic, e.diastolic), e.pulseRate.trimmed(),
         e.respRate.trimmed(), e.start, employee, e.end, e.o2Sat.trimmed(), idNum.trimmed(), transNum});
    // Returning before commit leaves nothing of this correction written, the size included.
    if (changed == 0)
        return Outcome::Gone;
    writeSize(idNum, size);
    transaction.commit();
    return Outcome::Done;
}

VitalSigns::Outcome VitalSigns::remove(const QString& idNum, qint64 transNum, const QString& employee,
                                       const QString& hostName) {
    db::TransactionGuard transaction(c_);
    const int deleted =
        c_.execute(QStringLiteral("DELETE FROM station.tbNurseVitalSigns WHERE TransNum = ? AND Idnum = ?"),
                   {transNum, idNum.trimmed()});
    // A reading already gone writes no log row.
    if (deleted == 0)
        return Outcome::Gone;
    // The time comes from the dialect's own expression placed in the SQL text, so the log carries
    // the server's time, and the remarks name the deleted transaction number.
    c_.execute(
        QStringLiteral("INSERT INTO station.tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, "
                       "StationID) VALUES (?, %1, ?, ?, ?, ?)")
            .arg(c_.dialect().now()),
        {idNum.trimmed(), QStringLiteral("DELETE VITAL SIGNS: %1").arg(transNum), employee, hostName,
         QStringLiteral("OPD")});
    transaction.commit();
    return Outcome::Done;
}

} // namespace opd::clinical
