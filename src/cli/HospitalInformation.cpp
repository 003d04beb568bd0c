/*
 * Reads, cleans, checks and writes the single hospital-information row in
 * patient_data.tbHospitalInfo. read returns the stored values as they are, cleaned tidies typed
 * values, and problems reports what would not fit or is missing. write stores the values in one
 * transaction: it updates the row, inserts one when the table is empty, and makes sure
 * tbOPD_Settings has a row.
 */
#include "HospitalInformation.h"

#include "db/Connection.h"

#include <QStringList>

namespace opd::cli {

namespace {

// Drops control characters but keeps whitespace ones such as tab and line end, which simplified()
// then turns into single spaces with the ends trimmed. For example, "  St.\tLuke\x07's \n" becomes
// "St. Luke's".
QString cleanText(const QString& raw) {
    QString text;
    for (const QChar ch : raw)
        if (ch.category() != QChar::Other_Control || ch.isSpace())
            text.append(ch);
    return text.simplified();
}

// An empty value becomes a null QString variant, so the optional columns are stored as NULL rather
// than as an empty string.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

// ORDER BY HospitalID LIMIT 1 picks the same row each time if the table ever holds several. An
// empty table gives nullopt.
std::optional<HospitalInformation> HospitalInformation::read(db::Connection& c) {
    const auto rows =
        c.query(QStringLiteral("SELECT HospitalID, Company, Address1, Address2, TelephoneNo, ClientName "
                               "FROM patient_data.tbHospitalInfo ORDER BY HospitalID LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    const auto r = rows.first();
    return HospitalInformation{r.text(QStringLiteral("HospitalID")),  r.text(QStringLiteral("Company")),
                               r.text(QStringLiteral("Address1")),    r.text(QStringLiteral("Address2")),
                               r.text(QStringLiteral("TelephoneNo")), r.text(QStringLiteral("ClientName"))};
}

// The brace list is positional, so its order must follow the struct's field order. Only the id and
// the client name are upper-cased after cleaning.
HospitalInformation HospitalInformation::cleaned() const {
    return {cleanText(id).toUpper(), cleanText(name),      cleanText(address),
            cleanText(address2),     cleanText(telephone), cleanText(clientName).toUpper()};
}

QStringList HospitalInformation::problems() const {
    QStringList list;
    // Each tuple holds the option named in the message, the value, its maximum length and whether
    // it is required.
    const QList<std::tuple<QString, QString, int, bool>> fields = {
        {QStringLiteral("--id"), id, 20, true},
        {QStringLiteral("--name"), name, 120, true},
        {QStringLiteral("--address"), address, 200, true},
        {QStringLiteral("--address2"), address2, 200, false},
        {QStringLiteral("--telephone"), telephone, 60, false},
        {QStringLiteral("--client-name"), clientName, 20, false}};
    // The required check comes first, so an empty required field gets one message only. An empty
    // optional field passes because 0 never exceeds a limit. A 25-character id gives "--id is 25
    // characters long; at most 20 fit."
    for (const auto& [option, value, maxLength, required] : fields) {
        if (required && value.isEmpty())
            list << QStringLiteral("%1 cannot be empty.").arg(option);
        else if (value.size() > maxLength)
            list << QStringLiteral("%1 is %2 characters long; at most %3 fit.")
                        .arg(option)
                        .arg(value.size())
                        .arg(maxLength);
    }
    return list;
}

// The UPDATE has no WHERE clause, so it rewrites every row present. commit() is reached only when
// every statement before it returns.
void HospitalInformation::write(db::Connection& c) const {
    db::TransactionGuard transaction(c);
    // The same six values, in the same order, fill the placeholders of both the UPDATE and the
    // INSERT.
    const QVariantList values = {id, name, address, orNull(address2), orNull(telephone), orNull(clientName)};
    const int changed =
        c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET HospitalID = ?, Company = ?, "
                                 "Address1 = ?, Address2 = ?, TelephoneNo = ?, ClientName = ?"),
                  values);
    // No row was touched, so the table was empty and the row is inserted with the same values.
    if (changed == 0) {
        // A new site starts with every site switch off; the module settings dialog turns them on.
        c.execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbHospitalInfo (HospitalID, Company, Address1, Address2, "
                "TelephoneNo, "
                "ClientName, IsHMORate, IsOPDstatRate, IsAllowOPDShowLabSpecimen, "
                "IsAllowOPDChargeChangePrice, "
                "isAllowOPDRegisterInpatient, IsAllowOPDCheckLabSection, IsAllowOPDAssessmentRateG, "
                "isAllowTamblor, isAllowOPDSearchBarangay, isAllowOPDSearchCardNumber, IsAllowOPDMABRate, "
                "IsAllowOPDUpdateHMOLOA, IsAllowOPDExportReport, IsAllowOPDSearchDocBySched, "
                "IsAllowOPDPatientClass, IsAllowOPDShowDiscount, isAllowOPDPayCode, isAllowMultipleRequest, "
                "allowEndConsultation, isAllowOPFileNumbering, isAllowCreateNewIDnum, "
                "isAllowSpecializedCompanyRate, isAllowAssessmentDiscount, AllowZeroOnHand, "
                "isAllowBIRChargeslipSetting, SeaFarer, Bygeneric, IsNursePrint, IsLBDirectCharging, "
                "IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging) VALUES (?, "
                "?, "
                "?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                "0, 0, "
                "0, 0, 0, 0, 0)"),
            values);
    }
    // When tbOPD_Settings is empty, a row with SettingID 1 is added and its other columns are left
    // to their defaults.
    if (c.query(QStringLiteral("SELECT 1 FROM patient_data.tbOPD_Settings LIMIT 1")).isEmpty())
        c.execute(QStringLiteral("INSERT INTO patient_data.tbOPD_Settings (SettingID) VALUES (1)"));
    transaction.commit();
}

} // namespace opd::cli
