#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// One box of a vital-signs entry.
enum class VitalField { Systolic, Diastolic, Temperature, PulseRate, RespRate, O2Sat, Height, Weight };

// What the rules say of a value or an entry: taken, taken once the nurse confirms it, or refused.
struct VitalCheck {
    enum class Kind { Accept, Confirm, Refuse };
    Kind kind = Kind::Accept;
    VitalField field = VitalField::Systolic; // the box to return to
    QString message;

    bool accepted() const { return kind == Kind::Accept; }
};

// A reading as typed: the texts of the boxes and its start and end.
struct VitalEntry {
    QString systolic;
    QString diastolic;
    QString temperature;
    QString pulseRate;
    QString respRate;
    QString o2Sat;
    QDateTime start;
    QDateTime end;
};

// The rules of a reading. Every box takes a plain number (the temperature in degrees Celsius); a value
// that no patient can have in that unit is refused, a value outside the usual range is taken once the
// nurse confirms it ("Is this Entry Correct ?"). A blood pressure is both its values, the systolic one
// alone (a pressure taken by palpation, stored "120/"), or none; the systolic value is not below the
// diastolic one.
class VitalSignRules {
  public:
    static const QString confirmText;      // "Is this Entry Correct ?"
    static const QString invalidEntryText; // "INVALID ENTRY!"
    static const QString emptyEntryText;   // "Please fill up atleast one entry on the form."

    // The temperature below which the nurse's window asks (its rule of long standing), and the one the
    // vital-signs window uses, below which a reading is a hypothermia.
    static constexpr double usualLowTemperature = 37.0;
    static constexpr double hypothermiaTemperature = 35.0;

    // One box's value alone (an empty box is accepted).
    static VitalCheck checkValue(VitalField field, const QString& text,
                                 double lowTemperature = usualLowTemperature);
    // The two pressure boxes together, once both have been checked alone.
    static VitalCheck checkPressure(const QString& systolic, const QString& diastolic);
    // A whole reading of a visit admitted at admission: the first refusal, else the confirmations in
    // the order of the boxes. requireOne: at least one of the pressures, the temperature, the pulse and
    // the respiratory rate (the oxygen saturation alone does not make a reading).
    static QList<VitalCheck> checkEntry(const VitalEntry& entry, const QDateTime& admission,
                                        bool requireOne = true, double lowTemperature = usualLowTemperature);
    // The box's name as messages say it.
    static QString fieldName(VitalField field);
};

// The blood pressure as stored: "120/80", "/" when both are empty.
QString bloodPressureText(const QString& systolic, const QString& diastolic);
// A stored blood pressure split for editing; the diastolic value stays what it was (nothing) when the
// stored text is empty, "/", "0" or "0/".
struct PressureParts {
    QString systolic;
    std::optional<QString> diastolic;
};
PressureParts splitBloodPressure(const QString& stored);

// A reading as the lists show it.
struct VitalReading {
    qint64 transNum = 0;
    QString idNum;
    QDateTime start;
    QDateTime end; // the start, or the visit's admission, when the row has none
    QString bp;
    QString temperature;
    QString pulseRate;
    QString respRate;
    QString o2Sat;
    QString encoder; // employee code of the nurse who wrote it
};

struct HeightWeight {
    QString height; // centimetres
    QString weight; // pounds
};

// The vital-sign readings of a visit in the nursing station's table, and the visit's height and
// weight on its history row. Writes that belong together run in one transaction; every failure throws
// DbError and leaves nothing half-written.
class VitalSigns {
  public:
    enum class Outcome { Done, Gone }; // Gone: another desk deleted the reading first

    explicit VitalSigns(db::Connection& connection) : c_(connection) {}

    // Newest first.
    QList<VitalReading> readings(const QString& idNum);
    // Oldest first, for the nurse's window and its chart.
    QList<VitalReading> readingsInOrder(const QString& idNum);
    std::optional<VitalReading> reading(const QString& idNum, qint64 transNum);
    // The visit's newest history row; nothing when the visit has none.
    std::optional<HeightWeight> heightWeight(const QString& idNum);
    // The visit's admission; invalid when the visit is not found.
    QDateTime admission(const QString& idNum);
    // Whether the visit's readings satisfy the out-patient list's completeness rule.
    bool isComplete(const QString& idNum);

    // A new reading and the visit's height and weight (when given); the new reading's number.
    qint64 add(const QString& idNum, const VitalEntry& entry, const QString& employee,
               const std::optional<HeightWeight>& size);
    // Corrects a reading; Gone (and nothing written) when it is no longer there.
    Outcome correct(const QString& idNum, qint64 transNum, const VitalEntry& entry, const QString& employee,
                    const std::optional<HeightWeight>& size);
    // Deletes a reading with its line in the station's log; Gone (and no log line) when another desk
    // deleted it first.
    Outcome remove(const QString& idNum, qint64 transNum, const QString& employee, const QString& hostName);

  private:
    QList<VitalReading> list(const QString& idNum, bool newestFirst);
    void writeSize(const QString& idNum, const std::optional<HeightWeight>& size);

    db::Connection& c_;
};

} // namespace opd::clinical
