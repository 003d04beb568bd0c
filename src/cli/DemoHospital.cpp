/*
 * Fills an empty database with a reproducible demo out-patient hospital. DemoHospital::generate
 * locates the ICD-10 list and hands the connection and options to a Generator. Its run performs,
 * inside one transaction, a fixed sequence: refuse a used database, read the number counters,
 * write site settings, code tables, employees and ICD-10 codes, plan patients and visits in
 * memory, write them through BatchInsert, and store the advanced counters. Each phase draws from
 * its own seeded Random stream, so one phase's draws do not shift another's. Times are plain
 * seconds on the hospital's clock, formatted by hand.
 */
#include "DemoHospital.h"

#include "app/NumberFormat.h"

#include "app/PasswordHash.h"
#include "cli/BatchInsert.h"
#include "cli/demo/PricingDemo.h"
#include "cli/import/CodeTables.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace opd::cli {

// Looked up in the data folder by icd10File(); generation stops with an error when the file is not
// there.
const QString DemoHospital::icd10FileName = QStringLiteral("icd10cm_codes.tsv");

namespace {

// ---------------------------------------------------------------------------------------------------
// Random numbers: xoshiro256** seeded through splitmix64. Our own generator, so that a seed gives the
// same hospital on every machine and library version. Each part of the hospital draws from its own
// stream: more visits do not change the patients' names.
class Random {
  public:
    // The stream number is mixed into the seed before four splitmix steps fill the state, so one
    // seed gives a different starting state for each Stream value.
    Random(quint64 seed, quint64 stream) {
        quint64 x = seed ^ (stream * 0xD1B54A32D192ED03ULL);
        for (quint64& word : state_)
            word = splitmix(x);
    }

    quint64 next() {
        const quint64 result = rotl(state_[1] * 5, 7) * 9;
        const quint64 t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }
    // 0 <= value < bound
    int below(qint64 bound) {
        // Multiplies the top 32 bits by the bound and keeps the top 32 bits of the product, which
        // lies in [0, bound): top bits at one half with bound 10 give 5. A bound of 1 or less
        // returns 0 without advancing the generator.
        return bound <= 1 ? 0 : static_cast<int>(((next() >> 32) * static_cast<quint64>(bound)) >> 32);
    }
    // Both ends are included: between(2, 5) calls below(4) and returns 2 to 5; the difference is
    // taken in 64 bits so wide ranges do not overflow int.
    int between(int low, int high) { return low + below(qint64(high) - low + 1); }
    // The top 53 bits are scaled into [0, 1), so chance(1.0) is always true and chance(0.0) never
    // is.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    // Every index of a non-empty list is equally likely; a repeated entry in the list is drawn
    // more often.
    template <typename T> const T& pick(const std::vector<T>& list) {
        return list[static_cast<size_t>(below(qint64(list.size())))];
    }

  private:
    // Called here only with k of 7 and 45, inside the 1 to 63 range where both shifts are defined.
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    static quint64 splitmix(quint64& x) {
        quint64 z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::array<quint64, 4> state_{};
};

// Each phase builds its own Random with one of these numbers. Renumbering or inserting a value
// hands phases different sequences, so an existing seed would then give a different hospital.
enum Stream : quint64 { CodeStream = 1, PatientPlan, VisitPlan, VisitAssignment, PatientStream, VisitStream };

// Picks an index with integer weights.
class Weighted {
  public:
    Weighted() = default;
    // Negative weights count as 0. Weights {14, 18, 16} give cumulative {14, 32, 48} and a total
    // of 48.
    explicit Weighted(const std::vector<qint64>& weights) {
        cumulative_.reserve(weights.size());
        for (qint64 w : weights)
            cumulative_.push_back(total_ += std::max<qint64>(w, 0));
    }
    // x is uniform in [0, total); upper_bound finds the first cumulative sum above x: with {14,
    // 32, 48}, x = 13 gives 0, x = 14 gives 1 and x = 47 gives 2. A zero weight repeats the
    // previous sum, so that index is passed over.
    int pick(Random& random) const {
        const qint64 x = static_cast<qint64>(random.unit() * static_cast<double>(total_));
        return static_cast<int>(std::upper_bound(cumulative_.begin(), cumulative_.end(), x) -
                                cumulative_.begin());
    }
    qint64 total() const { return total_; }

  private:
    std::vector<qint64> cumulative_;
    qint64 total_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// Wall-clock times as seconds since 1970-01-01 00:00 of the hospital's own clock (no time zone), and
// their text "yyyy-MM-dd hh:mm:ss". Formatting a million visits through QDateTime would cost more than
// writing them.
using Stamp = qint64;
constexpr Stamp minute = 60;
constexpr Stamp hour = 3600;
constexpr Stamp day = 86400;

// Rounds toward negative infinity for a positive b: floorDiv(-1, 86400) is -1, so a second before
// 1970 falls on the day before day 0 and not on day 0.
qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Days from 1970-01-01 to a Gregorian date. The year is counted from March, so February's leap day
// ends it, and 400-year eras of 146097 days keep the arithmetic exact. Trace for 1970-01-01: y
// becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 − 719468 = 0.
qint64 daysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of daysFromCivil over the same March-based eras: civilFromDays(0) gives {1970, 1,
// 1}, and a month of 1 or 2 moves the year up by one.
Civil civilFromDays(qint64 z) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0), m, d};
}

// 1 Monday .. 7 Sunday; 1970-01-01 was a Thursday.
int weekday(qint64 days) {
    // days 0 gives 4 (Thursday) and days -1 gives 3; the second "+ 7) % 7" keeps negative day
    // numbers in 1..7.
    return static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
}

// Writes exactly width digits, right to left, into out; higher digits of value are dropped, so
// callers pass a width wide enough for the value.
void putDigits(char* out, qint64 value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Always 19 Latin-1 characters: 86399 gives "1970-01-01 23:59:59", and -1 gives "1969-12-31
// 23:59:59" because floorDiv moves it to the previous day.
QString stampText(Stamp s) {
    const qint64 days = floorDiv(s, day);
    const int secs = static_cast<int>(s - days * day);
    const Civil c = civilFromDays(days);
    char buf[19];
    putDigits(buf, c.year, 4);
    buf[4] = '-';
    putDigits(buf + 5, c.month, 2);
    buf[7] = '-';
    putDigits(buf + 8, c.day, 2);
    buf[10] = ' ';
    putDigits(buf + 11, secs / 3600, 2);
    buf[13] = ':';
    putDigits(buf + 14, secs / 60 % 60, 2);
    buf[16] = ':';
    putDigits(buf + 17, secs % 60, 2);
    return QString::fromLatin1(buf, 19);
}

// A number with leading zeros up to the width (wider numbers keep all their digits).
QString padded(qint64 value, int width) {
    // padded(7, 2) gives "07" and padded(2024, 2) gives "2024"; 24 characters hold every
    // non-negative qint64.
    char buf[24];
    int digits = 1;
    for (qint64 v = value; v >= 10; v /= 10)
        ++digits;
    const int n = std::max(digits, width);
    putDigits(buf, value, n);
    return QString::fromLatin1(buf, n);
}

// Only the date and clock fields are read and any time zone or offset is ignored, matching the
// zone-less Stamp.
Stamp stampOf(const QDateTime& t) {
    const QDate d = t.date();
    const QTime tm = t.time();
    return daysFromCivil(d.year(), d.month(), d.day()) * day + tm.hour() * hour + tm.minute() * minute +
           tm.second();
}

// Whole months from a birth day to a day.
int monthsBetween(qint64 birthDays, qint64 onDays) {
    // Whole months only: born on the 15th of month 3, on the 14th of month 3 a year later gives 12
    // − 1 = 11. A birth after the day gives 0, not a negative count.
    const Civil b = civilFromDays(birthDays);
    const Civil o = civilFromDays(onDays);
    int months = (o.year - b.year) * 12 + o.month - b.month;
    if (o.day < b.day)
        --months;
    return std::max(months, 0);
}

// The age as registration writes it: whole years, or "n mos" in the first year.
QString ageText(int months) {
    // 11 months gives "11 mos", 12 gives "1" and 30 gives "2".
    return months < 12 ? QString::number(months) + QStringLiteral(" mos") : QString::number(months / 12);
}

// A registration number for the day (days since the epoch) it is given.
QString formatNumber(const app::NumberFormat& format, qint64 sequence, qint64 days) {
    // The format receives the year and month of the given day, so numbers that carry them match
    // the day of registration or visit.
    const Civil c = civilFromDays(days);
    return format(sequence, static_cast<int>(c.year), static_cast<int>(c.month));
}

QVariant text(const char* utf8) {
    return QVariant(QString::fromUtf8(utf8));
}

// A null of string type, shared by every optional column, so the bound value keeps its column
// type; isNull() is true on it.
const QVariant null = QVariant(QMetaType(QMetaType::QString));

// A list of values from "A|B|C".
std::vector<QVariant> listOf(const char* items) {
    std::vector<QVariant> out;
    for (const QString& item : QString::fromUtf8(items).split(QLatin1Char('|')))
        out.emplace_back(item);
    return out;
}

// ---------------------------------------------------------------------------------------------------
// The hospital's reference data.

const char* const surnames =
    "DELA CRUZ|SANTOS|REYES|GARCIA|MENDOZA|BAUTISTA|OCAMPO|CASTILLO|VILLANUEVA|SANTIAGO|DE LEON|PEÑA|"
    "MACAPAGAL|RAMOS|AQUINO|CRUZ|GONZALES|FLORES|TORRES|LOPEZ|HERNANDEZ|RIVERA|FERNANDEZ|PASCUAL|NAVARRO|"
    "DOMINGO|SALAZAR|MERCADO|AGUILAR|SORIANO|VALDEZ|DE GUZMAN|SAN JOSE|DEL ROSARIO|MANALO|MAGBANUA|"
    "TOLENTINO|CORPUZ|DIZON|ROXAS|LACSON|ESPIRITU|GATCHALIAN|JAVIER|LIM|TAN|SY|CO|CHUA|GO|ONG|UY|ANG|YAP|"
    "DY|PADILLA|ROQUE|ESTRADA|ILAGAN|MACARAEG|PANGANIBAN|SALVADOR|ABAD|ALCANTARA|ANGELES|ARANETA|BELTRAN|"
    "CABRERA|CAPULONG|CARPIO|DAVID|DIMAGIBA|DIMAANO|ENRIQUEZ|ESGUERRA|EVANGELISTA|FAJARDO|FRANCISCO|GALANG|"
    "GUTIERREZ|IGNACIO|JIMENEZ|LAGMAN|LAUREL|LEGASPI|LUNA|MAGSAYSAY|MALLARI|MANALANG|MARQUEZ|MATEO|MIRANDA|"
    "MORALES|NATIVIDAD|NEPOMUCENO|OLIVAR|ORTEGA|PACHECO|PAGUIO|PAREDES|PASTOR|PEREZ|PINEDA|QUIAMBAO|QUIZON|"
    "RAMIREZ|REGALADO|ROBLES|RODRIGUEZ|ROSALES|SABADO|SAMSON|SARMIENTO|SERRANO|SISON|SOLIMAN|TAÑADA|"
    "TIONGSON|UMALI|VALENZUELA|VELASCO|VERGARA|VILLAREAL|YULO|ZAMORA|ZAPANTA|BALAGTAS|BUENAVENTURA|"
    "CALDERON|CATACUTAN|CUNANAN|DAYRIT|DIMACULANGAN|EUGENIO|FERRER|GAMBOA|GERONIMO|HIDALGO|INFANTE|"
    "LAXAMANA|LORENZO|MACALINTAL|MALONZO|MANANSALA|MEDINA|MUÑOZ|NUÑEZ|IBAÑEZ|OBEÑA|PANLILIO|PUNZALAN|"
    "SALONGA|SUAREZ|TABUENA|TAGLE|TUAZON|VELASQUEZ|VILLAFUERTE|YBAÑEZ|ZULUETA|ABRENICA|AGBAYANI|BACANI|"
    "DAGDAG|MAGTIBAY|MALIGAYA|MARASIGAN|PALMA|QUITAIN|SALCEDO|TALAVERA|TOLEDO|VILLAR|VIRAY|YUMUL|"
    "BERNARDO|CONCEPCION|DE LOS SANTOS|DELOS REYES|GALVEZ|LICAUCO|MAGALLANES|OLAGUER|PAMINTUAN|SIAZON";

const char* const maleNames =
    "JOSE|JUAN|MARK|JOHN PAUL|MICHAEL|CARLO|JERICHO|RODRIGO|EDUARDO|ROBERTO|RICARDO|FERDINAND|ANTONIO|"
    "MANUEL|FRANCISCO|ERNESTO|ROMEO|DANILO|ROLANDO|RAMON|ARNEL|JOEL|RONALDO|NOEL|ALVIN|KEVIN|CHRISTIAN|"
    "JOSHUA|JAMES|ANGELO|PAOLO|MIGUEL|GABRIEL|RAFAEL|EMMANUEL|ARIEL|REYNALDO|WILFREDO|VIRGILIO|ELMER|"
    "DENNIS|RANDY|RAYMOND|JEFFREY|JAYSON|RENATO|NESTOR|BENJAMIN|ALFREDO|RODEL|JOMAR|KENNETH|NATHANIEL|"
    "CEDRIC|DOMINGO|FELIPE|GREGORIO|LEONARDO|ISIDRO|ARTURO|CRISANTO|MARIANO|TEODORO|JOHN MARK|JUN REY";

const char* const femaleNames =
    "MARIA|MA. CRISTINA|ANA|ROSALINDA|MARICEL|JOCELYN|LORNA|TERESITA|ELIZABETH|CORAZON|REMEDIOS|GLORIA|"
    "LEONORA|ROSARIO|MARILYN|JENNIFER|KRISTINE|ANGELICA|MARY JOY|MARY GRACE|JASMINE|NICOLE|PRINCESS|ANGEL|"
    "CHERRY|JOANNA|PATRICIA|MICHELLE|RACHELLE|SHEILA|ARLENE|EVELYN|FLORDELIZA|LUZVIMINDA|MERCEDES|NENITA|"
    "ROWENA|CRISTINA|CARMELA|ANDREA|BEA|CAMILLE|DIANNE|ERLINDA|FE|GINA|HAZEL|IMELDA|JANETTE|KATHERINE|LEA|"
    "MYLENE|NORMA|PERLITA|REGINA|SHARON|TRISHA|VILMA|WILMA|ZENAIDA|MA. LOURDES|ROSEMARIE";

const char* const streets =
    "RIZAL ST.|MABINI ST.|BONIFACIO ST.|LUNA ST.|DEL PILAR ST.|BURGOS ST.|QUEZON AVE.|AGUINALDO ST.|"
    "SAMPAGUITA ST.|ILANG-ILANG ST.|ACACIA ST.|NARRA ST.|MOLAVE ST.|KAMAGONG ST.|P. GOMEZ ST.|"
    "J.P. LAUREL ST.|MAGSAYSAY BLVD.|ROSAL ST.|DAMA DE NOCHE ST.|CAMIA ST.|MAHOGANY ST.|GUMAMELA ST.";

const char* const barangays =
    "POBLACION|SAN ISIDRO|SAN JOSE|SAN ROQUE|SANTO NIÑO|BAGUMBAYAN|MALIGAYA|SAN ANTONIO|SANTA CRUZ|"
    "SAN NICOLAS|BAGONG SILANG|MABUHAY|SAN VICENTE|CONCEPCION|SAN PEDRO|BARANGKA|KAMUNING|DAMAYAN|"
    "PINAGKAISAHAN|MASAGANA|SAN AGUSTIN|SANTA LUCIA|BAGONG BARRIO|MALANDAY";

struct Town {
    const char* town;
    const char* province;
    const char* zip;
    // Relative weights for Weighted: a town is drawn with probability weight / sum of all weights.
    int weight; // the hospital stands in Quezon City: most patients come from near by
};

const Town towns[] = {
    {"QUEZON CITY", "METRO MANILA", "1100", 400},
    {"MANILA", "METRO MANILA", "1000", 120},
    {"CALOOCAN", "METRO MANILA", "1400", 90},
    {"MAKATI", "METRO MANILA", "1200", 40},
    {"PASAY", "METRO MANILA", "1300", 25},
    {"PASIG", "METRO MANILA", "1600", 45},
    {"MANDALUYONG", "METRO MANILA", "1550", 35},
    {"SAN JUAN", "METRO MANILA", "1500", 30},
    {"MARIKINA", "METRO MANILA", "1800", 60},
    {"TAGUIG", "METRO MANILA", "1630", 25},
    {"PARAÑAQUE", "METRO MANILA", "1700", 15},
    {"LAS PIÑAS", "METRO MANILA", "1740", 10},
    {"MUNTINLUPA", "METRO MANILA", "1770", 8},
    {"VALENZUELA", "METRO MANILA", "1440", 40},
    {"MALABON", "METRO MANILA", "1470", 20},
    {"NAVOTAS", "METRO MANILA", "1485", 12},
    {"PATEROS", "METRO MANILA", "1620", 5},
    {"ANTIPOLO", "RIZAL", "1870", 45},
    {"CAINTA", "RIZAL", "1900", 30},
    {"TAYTAY", "RIZAL", "1920", 20},
    {"BINANGONAN", "RIZAL", "1940", 10},
    {"SAN MATEO", "RIZAL", "1850", 35},
    {"RODRIGUEZ", "RIZAL", "1860", 30},
    {"ANGONO", "RIZAL", "1930", 6},
    {"TERESA", "RIZAL", "1880", 3},
    {"MORONG", "RIZAL", "1960", 3},
    {"TANAY", "RIZAL", "1980", 3},
    {"BACOOR", "CAVITE", "4102", 8},
    {"IMUS", "CAVITE", "4103", 6},
    {"DASMARIÑAS", "CAVITE", "4114", 6},
    {"GENERAL TRIAS", "CAVITE", "4107", 3},
    {"CAVITE CITY", "CAVITE", "4100", 2},
    {"KAWIT", "CAVITE", "4104", 2},
    {"TAGAYTAY", "CAVITE", "4120", 2},
    {"TRECE MARTIRES", "CAVITE", "4109", 2},
    {"SILANG", "CAVITE", "4118", 2},
    {"CALAMBA", "LAGUNA", "4027", 4},
    {"SANTA ROSA", "LAGUNA", "4026", 4},
    {"BIÑAN", "LAGUNA", "4024", 3},
    {"SAN PEDRO", "LAGUNA", "4023", 3},
    {"CABUYAO", "LAGUNA", "4025", 2},
    {"LOS BAÑOS", "LAGUNA", "4030", 2},
    {"SAN PABLO", "LAGUNA", "4000", 2},
    {"SANTA CRUZ", "LAGUNA", "4009", 1},
    {"BATANGAS CITY", "BATANGAS", "4200", 2},
    {"LIPA", "BATANGAS", "4217", 2},
    {"TANAUAN", "BATANGAS", "4232", 1},
    {"NASUGBU", "BATANGAS", "4231", 1},
    {"LUCENA", "QUEZON", "4301", 2},
    {"TAYABAS", "QUEZON", "4327", 1},
    {"MALOLOS", "BULACAN", "3000", 8},
    {"MEYCAUAYAN", "BULACAN", "3020", 12},
    {"SAN JOSE DEL MONTE", "BULACAN", "3023", 25},
    {"MARILAO", "BULACAN", "3019", 8},
    {"BOCAUE", "BULACAN", "3018", 5},
    {"BALIUAG", "BULACAN", "3006", 3},
    {"SANTA MARIA", "BULACAN", "3022", 4},
    {"SAN FERNANDO", "PAMPANGA", "2000", 3},
    {"ANGELES", "PAMPANGA", "2009", 3},
    {"MABALACAT", "PAMPANGA", "2010", 1},
    {"TARLAC CITY", "TARLAC", "2300", 2},
    {"OLONGAPO", "ZAMBALES", "2200", 1},
    {"BALANGA", "BATAAN", "2100", 1},
    {"CABANATUAN", "NUEVA ECIJA", "3100", 2},
    {"SAN JOSE", "NUEVA ECIJA", "3121", 1},
    {"DAGUPAN", "PANGASINAN", "2400", 2},
    {"URDANETA", "PANGASINAN", "2428", 1},
    {"BAGUIO", "BENGUET", "2600", 2},
    {"LA TRINIDAD", "BENGUET", "2601", 1},
    {"SAN FERNANDO", "LA UNION", "2500", 1},
    {"VIGAN", "ILOCOS SUR", "2700", 1},
    {"LAOAG", "ILOCOS NORTE", "2900", 1},
    {"TUGUEGARAO", "CAGAYAN", "3500", 1},
    {"SANTIAGO", "ISABELA", "3311", 1},
    {"NAGA", "CAMARINES SUR", "4400", 2},
    {"LEGAZPI", "ALBAY", "4500", 2},
    {"SORSOGON CITY", "SORSOGON", "4700", 1},
    {"PUERTO PRINCESA", "PALAWAN", "5300", 1},
    {"CALAPAN", "ORIENTAL MINDORO", "5200", 1},
    {"ILOILO CITY", "ILOILO", "5000", 1},
    {"BACOLOD", "NEGROS OCCIDENTAL", "6100", 1},
    {"DUMAGUETE", "NEGROS ORIENTAL", "6200", 1},
    {"CEBU CITY", "CEBU", "6000", 2},
    {"MANDAUE", "CEBU", "6014", 1},
    {"TAGBILARAN", "BOHOL", "6300", 1},
    {"TACLOBAN", "LEYTE", "6500", 1},
    {"ROXAS CITY", "CAPIZ", "5800", 1},
    {"ZAMBOANGA CITY", "ZAMBOANGA DEL SUR", "7000", 1},
    {"CAGAYAN DE ORO", "MISAMIS ORIENTAL", "9000", 1},
    {"ILIGAN", "LANAO DEL NORTE", "9200", 1},
    {"DAVAO CITY", "DAVAO DEL SUR", "8000", 2},
    {"GENERAL SANTOS", "SOUTH COTABATO", "9500", 1},
    {"BUTUAN", "AGUSAN DEL NORTE", "8600", 1},
};

struct Service {
    const char* id;
    const char* name;
    const char* specialist;
    int weight;  // share of the clinic's visits
    // Doctors total 42 over the table, numbered 1001 to 1042 by writeCodeTables in table order.
    int doctors; // doctors of the demo in this service
    const char* complaints;
};

// Weights are shares of clinic visits. Emergency medicine has weight 0 in serviceChoice_ and is
// given directly to emergency-room visits.
const Service services[] = {
    {"01", "INTERNAL MEDICINE", "INTERNIST", 200, 6,
     "FEVER|HYPERTENSION FOLLOW-UP|DIABETES FOLLOW-UP|COUGH|BODY MALAISE|EPIGASTRIC PAIN|DIZZINESS"},
    {"02", "PEDIATRICS", "PEDIATRICIAN", 140, 5,
     "FEVER|COUGH AND COLDS|DIARRHEA|WELL-BABY CHECK-UP|IMMUNIZATION|SKIN RASHES|VOMITING"},
    {"03", "OB-GYNE", "OBSTETRICIAN-GYNECOLOGIST", 110, 4,
     "PRENATAL CHECK-UP|VAGINAL BLEEDING|PELVIC PAIN|POSTPARTUM CHECK-UP|IRREGULAR MENSTRUATION|PAP SMEAR"},
    {"04", "SURGERY", "GENERAL SURGEON", 70, 4,
     "WOUND DRESSING|ABDOMINAL PAIN|BREAST MASS|SUTURE REMOVAL|INGUINAL HERNIA|POST-OP FOLLOW-UP"},
    {"05", "FAMILY MEDICINE", "FAMILY PHYSICIAN", 90, 3,
     "ANNUAL PHYSICAL EXAMINATION|PRE-EMPLOYMENT MEDICAL EXAM|FEVER|HEADACHE|COUGH AND COLDS|MEDICAL "
     "CERTIFICATE"},
    {"06", "ORTHOPEDICS", "ORTHOPEDIC SURGEON", 45, 2,
     "LOW BACK PAIN|KNEE PAIN|FRACTURE FOLLOW-UP|SPRAIN|SHOULDER PAIN"},
    {"07", "OPHTHALMOLOGY", "OPHTHALMOLOGIST", 35, 2,
     "BLURRED VISION|EYE REDNESS|EYE IRRITATION|CATARACT FOLLOW-UP"},
    {"08", "ENT", "OTORHINOLARYNGOLOGIST", 35, 2,
     "EAR PAIN|SORE THROAT|NASAL CONGESTION|HEARING LOSS|NOSEBLEED"},
    {"09", "DERMATOLOGY", "DERMATOLOGIST", 30, 2, "SKIN RASHES|ITCHINESS|ACNE|FUNGAL INFECTION"},
    {"10", "CARDIOLOGY", "CARDIOLOGIST", 40, 2,
     "CHEST PAIN|PALPITATIONS|HYPERTENSION FOLLOW-UP|SHORTNESS OF BREATH"},
    {"11", "PULMONOLOGY", "PULMONOLOGIST", 25, 1,
     "CHRONIC COUGH|DIFFICULTY OF BREATHING|ASTHMA FOLLOW-UP|PTB FOLLOW-UP"},
    {"12", "NEUROLOGY", "NEUROLOGIST", 20, 1, "HEADACHE|NUMBNESS|SEIZURE FOLLOW-UP|STROKE FOLLOW-UP"},
    {"13", "PSYCHIATRY", "PSYCHIATRIST", 10, 1, "INSOMNIA|ANXIETY|DEPRESSION FOLLOW-UP"},
    {"14", "UROLOGY", "UROLOGIST", 15, 1, "DYSURIA|FLANK PAIN|HEMATURIA|KIDNEY STONE FOLLOW-UP"},
    {"15", "REHABILITATION MEDICINE", "PHYSIATRIST", 20, 1,
     "PHYSICAL THERAPY SESSION|LOW BACK PAIN|STROKE REHABILITATION|NECK PAIN"},
    {"16", "DENTAL", "DENTIST", 25, 2, "TOOTHACHE|DENTAL CLEANING|TOOTH EXTRACTION"},
    {"17", "EMERGENCY MEDICINE", "EMERGENCY PHYSICIAN", 0, 3,
     "VEHICULAR ACCIDENT|HIGH-GRADE FEVER|DIFFICULTY OF BREATHING|CHEST PAIN|ANIMAL BITE|LACERATED WOUND|"
     "ABDOMINAL PAIN|FALL|SEIZURE"},
};
// Indexes into services[], so they must follow its order: pediatrics = 1 is the second entry,
// "02".
constexpr int pediatrics = 1;
constexpr int obGyne = 2;
constexpr int internalMedicine = 0;
constexpr int familyMedicine = 4;
constexpr int emergency = 16;

struct Revenue {
    const char* id;
    const char* name;
    const char* location;
};

// Only the pharmacy and central supply entries carry a location and, in writeCodeTables, a
// stock-card revenue id.
const Revenue revenues[] = {
    {"LB", "LABORATORY", ""},       {"XR", "X-RAY", ""},          {"US", "ULTRASOUND", ""},
    {"CT", "CT-SCAN", ""},          {"HS", "HEART STATION", ""},  {"PT", "REHABILITATION MEDICINE", ""},
    {"NU", "NUCLEAR MEDICINE", ""}, {"PA", "PULMONARY", ""},      {"AU", "AUDIOMETRY", ""},
    {"EY", "ENDOSCOPY", ""},        {"WC", "WOMEN'S CENTER", ""}, {"PH", "PHARMACY", "21"},
    {"CS", "CENTRAL SUPPLY", "22"}, {"MD", "DOCTORS' FEES", ""},  {"OP", "OUT-PATIENT DEPARTMENT", ""},
};

struct Company {
    const char* account;
    const char* name;
    const char* address;
    int hmo;
    int rateH;
};

// HMO accounts come first: writePatients draws HMO accounts from the first hmoCount entries and
// employer accounts from the rest, so this order and hmoCount must agree.
const Company companies[] = {
    {"H0001", "KALINGA HEALTH PLANS, INC.", "ORTIGAS CENTER, PASIG CITY", 1, 1},
    {"H0002", "BAYANIHAN HEALTHCARE SYSTEMS, INC.", "AYALA AVENUE, MAKATI CITY", 1, 1},
    {"H0003", "PANATAG MEDICAL ASSISTANCE CORP.", "TIMOG AVENUE, QUEZON CITY", 1, 0},
    {"H0004", "LINGAP CARE PLANS, INC.", "SHAW BOULEVARD, MANDALUYONG CITY", 1, 0},
    {"H0005", "AGAPAY HMO CORPORATION", "BONIFACIO GLOBAL CITY, TAGUIG", 1, 1},
    {"H0006", "SIGLA HEALTH MAINTENANCE, INC.", "ESPAÑA BOULEVARD, MANILA", 1, 0},
    {"C0001", "PACIFIC STAR SHIPPING CORP.", "PORT AREA, MANILA", 0, 1},
    {"C0002", "LUZON POWER DISTRIBUTION, INC.", "EDSA, QUEZON CITY", 0, 0},
    {"C0003", "MABUHAY MANNING AGENCY, INC.", "KALAW STREET, ERMITA, MANILA", 0, 1},
    {"C0004", "SILANGAN FOODS CORPORATION", "MARCOS HIGHWAY, MARIKINA CITY", 0, 0},
    {"C0005", "BANAHAW BUILDERS AND DEVELOPMENT CORP.", "COMMONWEALTH AVENUE, QUEZON CITY", 0, 0},
    {"C0006", "QUEZON CITY TEACHERS' MUTUAL AID", "KALAYAAN AVENUE, QUEZON CITY", 0, 0},
};
constexpr int hmoCount = 6;

struct FixedHoliday {
    int month, day;
    const char* name;
    const char* greeting;
};

// Recur every year: writeCodeTables stores each one for this year and also records month * 100 +
// day, such as 1225, for isHoliday.
const FixedHoliday fixedHolidays[] = {
    {1, 1, "NEW YEAR'S DAY", "Happy New Year!"},
    {2, 25, "EDSA PEOPLE POWER REVOLUTION ANNIVERSARY", "Remember EDSA!"},
    {4, 9, "ARAW NG KAGITINGAN", "Mabuhay ang ating mga bayani!"},
    {5, 1, "LABOR DAY", "Happy Labor Day!"},
    {6, 12, "INDEPENDENCE DAY", "Maligayang Araw ng Kalayaan!"},
    {8, 21, "NINOY AQUINO DAY", "Remember Ninoy Aquino Day."},
    {11, 1, "ALL SAINTS' DAY", "A day to remember our saints."},
    {11, 2, "ALL SOULS' DAY", "We remember our departed loved ones."},
    {11, 30, "BONIFACIO DAY", "Happy Bonifacio Day!"},
    {12, 8, "FEAST OF THE IMMACULATE CONCEPTION", "Blessed Feast of the Immaculate Conception!"},
    {12, 24, "CHRISTMAS EVE", "Merry Christmas Eve!"},
    {12, 25, "CHRISTMAS DAY", "Merry Christmas!"},
    {12, 30, "RIZAL DAY", "Happy Rizal Day!"},
    {12, 31, "LAST DAY OF THE YEAR", "Happy New Year's Eve!"},
};

const char* const diagnoses =
    "ACUTE UPPER RESPIRATORY TRACT INFECTION|HYPERTENSION, STAGE 1|TYPE 2 DIABETES MELLITUS|ACUTE "
    "GASTROENTERITIS|"
    "URINARY TRACT INFECTION|PREGNANCY UTERINE, 28 WEEKS AOG|COMMUNITY-ACQUIRED PNEUMONIA, LOW RISK|"
    "BRONCHIAL ASTHMA, IN MILD EXACERBATION|DENGUE FEVER WITHOUT WARNING SIGNS|ALLERGIC RHINITIS|"
    "ACUTE PHARYNGITIS|MECHANICAL LOW BACK PAIN|CONTACT DERMATITIS|TENSION-TYPE HEADACHE|OTITIS MEDIA|"
    "GASTROESOPHAGEAL REFLUX DISEASE|DYSLIPIDEMIA|ESSENTIAL HYPERTENSION, CONTROLLED";

const char* const medications =
    "PARACETAMOL 500 MG 1 TAB EVERY 4 HOURS AS NEEDED FOR FEVER|AMOXICILLIN 500 MG 1 CAP 3X A DAY FOR 7 DAYS|"
    "AMLODIPINE 5 MG 1 TAB ONCE A DAY|METFORMIN 500 MG 1 TAB 2X A DAY AFTER MEALS|"
    "LOSARTAN 50 MG 1 TAB ONCE A DAY|CETIRIZINE 10 MG 1 TAB AT BEDTIME|ORAL REHYDRATION SALTS AS NEEDED|"
    "SALBUTAMOL NEBULE 1 NEB EVERY 6 HOURS|OMEPRAZOLE 20 MG 1 CAP BEFORE BREAKFAST|"
    "FERROUS SULFATE + FOLIC ACID 1 TAB ONCE A DAY|MEFENAMIC ACID 500 MG 1 CAP 3X A DAY AS NEEDED FOR PAIN";

const char* const findings =
    "STABLE, AMBULATORY|CLEAR BREATH SOUNDS|WITH RALES ON BOTH LUNG BASES|ABDOMEN SOFT, NON-TENDER|"
    "CONGESTED THROAT|AFEBRILE, NO DISTRESS|ELEVATED BLOOD PRESSURE|FETAL HEART TONE 140S, GOOD FETAL "
    "MOVEMENT|"
    "WOUND CLEAN AND DRY|TENDER ON PALPATION";

const char* const referrers =
    "BARANGAY HEALTH CENTER|RURAL HEALTH UNIT|CITY HEALTH OFFICE|PRIVATE CLINIC|COMPANY CLINIC|"
    "LYING-IN CLINIC|SCHOOL CLINIC";

const char* const referralReasons =
    "FOR FURTHER EVALUATION AND MANAGEMENT|FOR SPECIALIST CONSULTATION|FOR DIAGNOSTIC WORK-UP|"
    "FOR SECOND OPINION|FOR CO-MANAGEMENT";

const char* const occupations =
    "STUDENT|HOUSEWIFE|TEACHER|DRIVER|SEAFARER|OFFICE CLERK|FARMER|VENDOR|NURSE|ENGINEER|CONSTRUCTION WORKER|"
    "SALES LADY|CALL CENTER AGENT|RETIRED|SECURITY GUARD|BUSINESSMAN|GOVERNMENT EMPLOYEE|NONE";

// Repeats act as weights: six of the twelve entries are the same, so that religion is picked half
// the time.
const char* const religions = "ROMAN CATHOLIC|ROMAN CATHOLIC|ROMAN CATHOLIC|ROMAN CATHOLIC|ROMAN "
                              "CATHOLIC|ROMAN CATHOLIC|IGLESIA NI CRISTO|"
                              "BORN AGAIN CHRISTIAN|ISLAM|SEVENTH-DAY ADVENTIST|AGLIPAYAN|JEHOVAH'S WITNESS";

const char* const mobilePrefixes =
    "0917|0918|0919|0920|0921|0927|0928|0939|0945|0956|0966|0977|0995|0998|0906|0915|0926|0935";

// O+ fills three of the ten entries and is drawn three times in ten.
const char* const bloodTypes = "O+|O+|O+|A+|A+|B+|B+|AB+|O-|A-";

// Every menu id of the per-user settings; the demo employees get the ones their work needs.
constexpr int lastMenuId = 95;

struct Employee {
    const char* id;
    const char* password;
    const char* role;
    const char* lastName;
    const char* firstName;
    const char* middleName;
    const char* position;
    // A range {21, 45} grants all 25 menu ids from 21 to 45; ids outside every range are written
    // as not granted.
    std::vector<std::pair<int, int>> rights; // ranges of menu ids, both ends included
};

// A function-local static list built once. refuseUsedDatabase and writeEmployees both read it, so
// an employee added here is both checked for and written.
const std::vector<Employee>& employees() {
    static const std::vector<Employee> list = {
        {"ADMIN",
         "demo-admin",
         "administrator, every right",
         "VILLANUEVA",
         "ROSARIO",
         "MENDOZA",
         "SYSTEM ADMINISTRATOR",
         {{1, lastMenuId}}},
        {"CLERK",
         "demo-clerk",
         "registration clerk",
         "DELA CRUZ",
         "JUAN",
         "PASCUAL",
         "REGISTRATION CLERK",
         {{1, 1}, {10, 10}, {13, 13}, {16, 16}, {21, 45}, {52, 52}, {62, 63}, {68, 69}, {84, 88}}},
        {"NURSE",
         "demo-nurse",
         "out-patient nurse",
         "SANTOS",
         "ANGELICA",
         "REYES",
         "STAFF NURSE",
         {{1, 1}, {52, 52}, {66, 66}, {70, 77}, {79, 79}, {84, 84}}},
        {"CASHIER",
         "demo-cashier",
         "cashier",
         "REYES",
         "MARICEL",
         "DIZON",
         "CASHIER",
         {{1, 1}, {10, 10}, {16, 16}, {21, 45}, {55, 55}, {58, 59}}},
    };
    return list;
}

// Easter Sunday of a year (anonymous Gregorian algorithm), as days since 1970-01-01.
qint64 easter(int y) {
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, dayOfMonth = (h + l - 7 * m + 114) % 31 + 1;
    return daysFromCivil(y, month, dayOfMonth);
}

// ---------------------------------------------------------------------------------------------------

struct Patient {
    // The planned registration time; planVisits moves it to the first visit of a patient
    // registered during the year.
    Stamp created = 0;
    // Birth day as days since 1970; writePatients sets it, and writeVisits uses it for the age at
    // each visit.
    qint64 birthDays = 0;
    // Set by writePatients and reused by writeVisits for every visit of the patient.
    QVariant hospNum;
    QVariant account;
    QVariant combo;
    bool female = false;
    bool hmo = false;
};

struct PlannedVisit {
    Stamp at;
    bool er;
    // Index into patients_, set by the assignment pass in planVisits after the visits are sorted.
    int patient;
};

class Generator {
  public:
    Generator(db::Connection& c, const DemoHospital::Options& options, const QString& icd10File,
              const std::function<void(const QString&)>& progress)
        : c_(c), options_(options), icd10File_(icd10File), progress_(progress) {
        // An invalid referenceTime means the current time; a fixed reference with the same seed
        // repeats the whole hospital, dates included.
        const QDateTime reference =
            options.referenceTime.isValid() ? options.referenceTime : QDateTime::currentDateTime();
        now_ = stampOf(reference);
        today_ = floorDiv(now_, day);
        thisYear_ = civilFromDays(today_).year;
    }

    // The order matters. readCounters comes before any number is formatted. writeCodeTables fills
    // the services, towns, companies and holidays that planning and writing read. writeEmployees
    // sets clerk_ and nurse_. planPatients sets firstNewPatient_ for planVisits. writeCounters
    // stores the final counters last.
    DemoHospital::Summary run() {
        DemoHospital::Summary summary;
        // Checked before the transaction opens, so these refusals touch nothing.
        if (options_.patients < 0 || options_.visits < 0)
            throw db::DbError(QStringLiteral("The numbers of patients and visits cannot be negative."));
        if (options_.visits > 0 && options_.patients == 0)
            throw db::DbError(QStringLiteral("Visits need patients: ask for at least one patient."));
        // Checked inside the transaction: a second demo started at the same time waits and is then refused.
        db::TransactionGuard transaction(c_);
        refuseUsedDatabase();
        readCounters();
        writeSiteSettings();
        writeCodeTables();
        summary.logins = writeEmployees();
        summary.icd10Codes = loadIcd10();
        planPatients();
        planVisits();
        writePatients();
        writeVisits();
        writeCounters();
        say(QStringLiteral("Committing"));
        transaction.commit();
        // ANALYZE runs after the commit, outside the transaction, and only on PostgreSQL.
        if (c_.backend() == db::Backend::Postgres) {
            // Fresh statistics, so that the first queries on the demo already plan well.
            for (const char* table :
                 {"patient_data.tbMaster", "patient_data.tbMaster2", "patient_data.tbOutPatient",
                  "patient_data.tbOutPatientHistory", "station.tbNurseVitalSigns", "billing.tbPatientBill",
                  "billing.tbCardHeader", "build_file.tbCoICD10"})
                c_.execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
        }
        // Counts come from the plans, not from the database.
        summary.patients = static_cast<int>(patients_.size());
        summary.visits = static_cast<int>(visits_.size());
        return summary;
    }

  private:
    void say(const QString& text) const {
        if (progress_)
            progress_(text);
    }

    // Existence test by "LIMIT 1"; the table name is put into the text, so only the fixed names of
    // this file are passed.
    bool isEmpty(const QString& table) {
        return c_.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isEmpty();
    }

    void refuseUsedDatabase() {
        const qint64 held =
            c_.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toLongLong();
        // Any patient at all refuses the run, before anything is written.
        if (held > 0)
            throw db::DbError(
                QStringLiteral("The database %1 already holds %2 patients. The demo hospital is only "
                               "written into a database without patients, so that demo data never "
                               "mixes with real or earlier demo data; use a new database.")
                    .arg(c_.url().toString())
                    .arg(held));
        // An employee id of the demo list in either password table also refuses the run.
        for (const Employee& e : employees()) {
            const QString id = QString::fromUtf8(e.id);
            if (!c_.query(QStringLiteral(
                              "SELECT 1 FROM password.tbPasswordMaster WHERE EmployeeID = ? UNION ALL "
                              "SELECT 1 FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                          {id, id})
                     .isEmpty())
                throw db::DbError(
                    QStringLiteral("The database %1 already has an employee %2; the demo hospital "
                                   "would give that employee a demo password. Use a new database.")
                        .arg(c_.url().toString(), id));
        }
    }

    // --- site ---------------------------------------------------------------------------------------
    void writeSiteSettings() {
        say(QStringLiteral("Hospital information and module settings"));
        // Written only when the table is empty, so a site's own hospital information stays.
        if (isEmpty(QStringLiteral("patient_data.tbHospitalInfo"))) {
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
                                    QStringLiteral("IsXRDirectCharging")};
            const QStringList off = {QStringLiteral("IsAllowOPDChargeChangePrice"),
                                     QStringLiteral("isAllowOPDRegisterInpatient"),
                                     QStringLiteral("IsAllowOPDCheckLabSection"),
                                     QStringLiteral("IsAllowOPDAssessmentRateG"),
                                     QStringLiteral("isAllowTamblor"),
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
                                     QStringLiteral("isAllowSpecializedCompanyRate"),
                                     QStringLiteral("AllowZeroOnHand"),
                                     QStringLiteral("isAllowBIRChargeslipSetting"),
                                     QStringLiteral("Bygeneric"),
                                     QStringLiteral("IsUSDirectCharging"),
                                     QStringLiteral("IsCTDirectCharging"),
                                     QStringLiteral("IsHSDirectCharging")};
            // Switches are stored as 1 and 0; a name in both lists would end with 0, since off is
            // applied last.
            for (const QString& name : on)
                info.insert(name, 1);
            for (const QString& name : off)
                info.insert(name, 0);
            c_.insertRow(QStringLiteral("patient_data.tbHospitalInfo"), info);
        }
        // Like the hospital information, the module settings are only written into an empty table.
        if (isEmpty(QStringLiteral("patient_data.tbOPD_Settings"))) {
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
            const QStringList on = {QStringLiteral("isAllowCodeIncVitalSigns"),
                                    QStringLiteral("isAllowDischargeWithPending"),
                                    QStringLiteral("isAllowValidationOnChargingEntries"),
                                    QStringLiteral("isAllowOPDAssessmentCompanyRate"),
                                    QStringLiteral("isAllowAfterFivePMRate"),
                                    QStringLiteral("isAllowHolidayRate"),
                                    QStringLiteral("isAllowNewOPStatRate"),
                                    QStringLiteral("isAllowWeekendRate"),
                                    QStringLiteral("isAllowAfterFiveAllRevenues"),
                                    QStringLiteral("isAssesmentMarkUp"),
                                    QStringLiteral("isPostChargeMarkUp")};
            const QStringList off = {QStringLiteral("isAllowRequestChargeOnCashPatient"),
                                     QStringLiteral("isAllowPromptApprovalNumEntry"),
                                     QStringLiteral("IsAllowSendClearance"),
                                     QStringLiteral("IsAllowSysandPathExamForm"),
                                     QStringLiteral("isAllowSearchRequestOtherDept"),
                                     QStringLiteral("isAllowSelectionOnItemPackage"),
                                     QStringLiteral("isAllowOPDLocationClassification"),
                                     QStringLiteral("isAllowAfterFiveLabChemOnly"),
                                     QStringLiteral("isAllowHomeService"),
                                     QStringLiteral("isAllowSocializeHMORate"),
                                     QStringLiteral("isAllowAfterSixPMRate"),
                                     QStringLiteral("IsAllowCheckIfInternational")};
            for (const QString& name : on)
                settings.insert(name, 1);
            for (const QString& name : off)
                settings.insert(name, 0);
            c_.insertRow(QStringLiteral("patient_data.tbOPD_Settings"), settings);
        }
    }

    // --- code tables --------------------------------------------------------------------------------
    void writeCodeTables() {
        // The CodeStream sequence gives doctors' names, sexes and rooms that depend only on the
        // seed.
        Random random(options_.seed, CodeStream);
        const std::vector<QVariant> last = listOf(surnames);
        const std::vector<QVariant> male = listOf(maleNames);
        const std::vector<QVariant> female = listOf(femaleNames);

        // The code tables go through the same writers as `opd-admin import`; rows a site already has stay.
        using codetables::OnExisting;
        QList<codetables::Service> service;
        QList<codetables::Doctor> doctor;
        int doctorNumber = 1000;
        for (const Service& s : services) {
            // serviceIds_, serviceWeights_, complaints_ and doctorsOf_ are parallel: index i of
            // each refers to services[i], which the index constants and serviceChoice_ rely on.
            serviceIds_.emplace_back(QString::fromUtf8(s.id));
            serviceWeights_.push_back(s.weight);
            complaints_.push_back(listOf(s.complaints));
            doctorsOf_.emplace_back();
            service << codetables::Service{serviceIds_.back().toString(), QString::fromUtf8(s.name)};
            for (int i = 0; i < s.doctors; ++i) {
                const QString id = QString::number(++doctorNumber);
                doctorsOf_.back().emplace_back(id);
                const bool woman = random.chance(0.45);
                // The doctor's draws run in a fixed order: sex, floor, room, surname, first name,
                // then middle name inside the braced list below.
                const int floor = random.between(2, 5);
                const QString clinic =
                    QStringLiteral("RM %1%2").arg(floor).arg(padded(random.between(1, 20), 2));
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
        codetables::writeServices(c_, service, OnExisting::Keep);
        codetables::writeDoctors(c_, doctor, OnExisting::Keep);
        // Built after the loop so it holds every service's weight in table order.
        serviceChoice_ = Weighted(serviceWeights_);

        QList<codetables::Department> departments;
        for (const Revenue& r : revenues) {
            codetables::Department d;
            d.id = QString::fromUtf8(r.id);
            d.name = QString::fromUtf8(r.name);
            d.locationId = QString::fromUtf8(r.location);
            // Only PH and CS get a stock-card revenue id; the others get an empty one.
            const bool stock = d.id == QLatin1String("PH") || d.id == QLatin1String("CS");
            d.stockCardRevenueId = stock ? d.id : QString();
            departments << d;
        }
        codetables::writeDepartments(c_, departments, OnExisting::Keep);

        // The registration types are the fixed list every database gets from its schema.

        std::vector<qint64> townWeights;
        // townValues_ and townChoice_ are filled even when the towns table is kept, because every
        // patient address is drawn from them.
        for (const Town& t : towns) {
            townWeights.push_back(t.weight);
            townValues_.push_back({text(t.town), text(t.province), text(t.zip)});
        }
        townChoice_ = Weighted(townWeights);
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
        // The pricing demo receives the same seed and progress callback.
        writePricingDemo(c_, options_.seed, progress_);

        // Fixed holidays recur on their day every year; the movable ones are this year's.
        for (const FixedHoliday& h : fixedHolidays)
            holidayMonthDays_.push_back(h.month * 100 + h.day);
        if (isEmpty(QStringLiteral("build_file.tbCoHolidays"))) {
            BatchInsert holiday(c_, QStringLiteral("build_file.tbCoHolidays"),
                                {QStringLiteral("HolidayDate"), QStringLiteral("HolidayMonthDay"),
                                 QStringLiteral("HolidayName"), QStringLiteral("HolidayGreeting"),
                                 QStringLiteral("isFixed")});
            // Each holiday is stored at midnight of its day with its month-day as "MM-dd", such as
            // "12-25", and isFixed 1 or 0.
            auto add = [&](qint64 days, const char* name, const char* greeting, int fixed) {
                const Civil c = civilFromDays(days);
                holiday.add({stampText(days * day),
                             QStringLiteral("%1-%2").arg(padded(c.month, 2), padded(c.day, 2)), text(name),
                             text(greeting), fixed});
            };
            for (const FixedHoliday& h : fixedHolidays)
                add(daysFromCivil(thisYear_, h.month, h.day), h.name, h.greeting, 1);
            const qint64 easterSunday = easter(thisYear_);
            // Holy Week is placed relative to this year's Easter Sunday: three, two and one day
            // before.
            add(easterSunday - 3, "MAUNDY THURSDAY", "A blessed Holy Week.", 0);
            add(easterSunday - 2, "GOOD FRIDAY", "A blessed Holy Week.", 0);
            add(easterSunday - 1, "BLACK SATURDAY", "A blessed Holy Week.", 0);
            // The last Monday of August: start from the 31st and step back until weekday() gives
            // 1.
            qint64 heroes = daysFromCivil(thisYear_, 8, 31);
            while (weekday(heroes) != 1)
                --heroes;
            add(heroes, "NATIONAL HEROES DAY", "Mabuhay ang mga bayani!", 0);
            holiday.flush();
        }
        say(QStringLiteral("Code tables: %1 services, %2 doctors, %3 revenue codes, %4 towns, %5 accounts")
                .arg(std::size(services))
                .arg(doctorNumber - 1000)
                .arg(std::size(revenues))
                .arg(std::size(towns))
                .arg(std::size(companies)));
    }

    QList<DemoHospital::Login> writeEmployees() {
        QList<DemoHospital::Login> logins;
        BatchInsert master(c_, QStringLiteral("password.tbPasswordMaster"),
                           {QStringLiteral("EmployeeID"), QStringLiteral("LastName"),
                            QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                            QStringLiteral("DepartmentID"), QStringLiteral("Position"),
                            QStringLiteral("Status")});
        BatchInsert logon(c_, QStringLiteral("password.tbPasswordMain"),
                          {QStringLiteral("EmployeeID"), QStringLiteral("DepartmentID"),
                           QStringLiteral("Password"), QStringLiteral("PasswordHash"),
                           QStringLiteral("LastName"), QStringLiteral("FirstName")});
        BatchInsert rights(
            c_, QStringLiteral("patient_data.tbOPDUserSetting"),
            {QStringLiteral("EmployeeID"), QStringLiteral("menuid"), QStringLiteral("Status")});
        for (const Employee& e : employees()) {
            const QString id = QString::fromUtf8(e.id);
            const QString password = QString::fromUtf8(e.password);
            // Every demo employee gets department "18" and status "A".
            master.add({id, text(e.lastName), text(e.firstName), text(e.middleName), QStringLiteral("18"),
                        text(e.position), QStringLiteral("A")});
            // The Password column is left null; only the hash of the demo password is stored.
            logon.add({id, QStringLiteral("18"), null, app::PasswordHash::hash(password), text(e.lastName),
                       text(e.firstName)});
            // One row per menu id, 95 per employee, "True" or "False"; NURSE's ranges grant 13 of
            // them.
            for (int menu = 1; menu <= lastMenuId; ++menu) {
                const bool granted = std::any_of(e.rights.begin(), e.rights.end(), [menu](const auto& range) {
                    return menu >= range.first && menu <= range.second;
                });
                rights.add(
                    {id, QString::number(menu), granted ? QStringLiteral("True") : QStringLiteral("False")});
            }
            logins.append({id, password, QString::fromUtf8(e.role)});
        }
        // BatchInsert writes only when a statement is full, so the remaining rows are flushed
        // here.
        master.flush();
        logon.flush();
        rights.flush();
        // These ids are written as the user of the patients, visits and histories that follow, so
        // writeEmployees must run first.
        clerk_ = QStringLiteral("CLERK");
        nurse_ = QStringLiteral("NURSE");
        say(QStringLiteral("Employees and their rights: %1").arg(logins.size()));
        return logins;
    }

    int loadIcd10() {
        // A list already in the table is kept and 0 is returned, so the summary then shows no
        // loaded codes.
        if (!isEmpty(QStringLiteral("build_file.tbCoICD10"))) {
            say(QStringLiteral("ICD-10 codes: kept the list already in the database"));
            return 0;
        }
        QFile file(icd10File_);
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("The ICD-10 code list %1 cannot be read: %2")
                                  .arg(icd10File_, file.errorString()));
        const QByteArray content = file.readAll();
        BatchInsert icd(
            c_, QStringLiteral("build_file.tbCoICD10"),
            {QStringLiteral("ICDCode"), QStringLiteral("Description"), QStringLiteral("Billable")});
        qsizetype start = 0;
        bool header = true;
        // Lines are cut at '\n' within the bytes read; a last line without a newline is still
        // read.
        while (start < content.size()) {
            qsizetype end = content.indexOf('\n', start);
            if (end < 0)
                end = content.size();
            QByteArrayView line(content.constData() + start, end - start);
            start = end + 1;
            if (line.endsWith('\r'))
                line.chop(1);
            // Blank lines are skipped and do not count as the header.
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype tab1 = line.indexOf('\t');
            const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
            // The first non-blank line must have at least two tabs and a first column of exactly
            // "code"; it is then skipped.
            if (header) {
                header = false;
                if (tab2 < 0 || line.first(tab1) != "code")
                    throw db::DbError(
                        QStringLiteral("%1 is not an ICD-10 code list: its first line must name the "
                                       "columns code, description and billable.")
                            .arg(icd10File_));
                continue;
            }
            if (tab2 < 0)
                throw db::DbError(QStringLiteral("%1: the line \"%2\" does not have three columns.")
                                      .arg(icd10File_, QString::fromUtf8(line)));
            // Trimmed and with dots removed, so "A00.1" is stored as "A001".
            QString code = QString::fromLatin1(line.first(tab1)).trimmed();
            code.remove(QLatin1Char('.'));
            // The description is decoded as UTF-8, trimmed and cut to 120 characters; a third tab
            // or more stays in the billable part.
            const QString description =
                QString::fromUtf8(line.sliced(tab1 + 1, tab2 - tab1 - 1)).trimmed().left(120);
            // Only an exact "0" after trimming marks a code not billable; an empty column counts
            // as billable.
            const int billable = line.sliced(tab2 + 1).trimmed() == "0" ? 0 : 1;
            icd.add({code, description, billable});
        }
        icd.flush();
        say(QStringLiteral("ICD-10 codes: %1").arg(icd.rows()));
        return static_cast<int>(icd.rows());
    }

    // --- planning -----------------------------------------------------------------------------------
    // When each patient was first registered: most before the year of visits, the others during it,
    // numbered in the order they came.
    void planPatients() {
        Random random(options_.seed, PatientPlan);
        const int n = options_.patients;
        // The window starts 364 days before today, so with today it covers 365 days; tenYearsAgo
        // counts ten 365-day years before that.
        const Stamp windowStart = (today_ - 364) * day;
        const Stamp tenYearsAgo = windowStart - 10 * 365 * day;
        // With 10 patients, 7 are registered before the window and 3 during it; with 1 patient,
        // max(1, …) makes that one earlier, so a returning visit always has a patient.
        const int before = n == 0 ? 0 : std::max(1, static_cast<int>(n * 0.7));
        patients_.resize(static_cast<size_t>(n));
        std::vector<Stamp> early, late;
        for (int i = 0; i < before; ++i)
            early.push_back(tenYearsAgo + static_cast<Stamp>(random.unit() *
                                                             static_cast<double>(windowStart - tenYearsAgo)));
        for (int i = before; i < n; ++i)
            late.push_back(windowStart +
                           static_cast<Stamp>(random.unit() * static_cast<double>(now_ - windowStart)));
        // Sorting each group makes the index order the registration order, so hospital numbers,
        // given in index order, rise with the registration time.
        std::sort(early.begin(), early.end());
        std::sort(late.begin(), late.end());
        for (int i = 0; i < n; ++i)
            patients_[static_cast<size_t>(i)].created =
                i < before ? early[static_cast<size_t>(i)] : late[static_cast<size_t>(i - before)];
        firstNewPatient_ = before;
    }

    // Only month and day are compared, so a fixed holiday matches in every year of the window.
    bool isHoliday(qint64 days) const {
        const Civil c = civilFromDays(days);
        return std::find(holidayMonthDays_.begin(), holidayMonthDays_.end(), c.month * 100 + c.day) !=
               holidayMonthDays_.end();
    }

    // Visit times over the past 365 days up to now: clinics from 07:00 to 19:00, busiest in the morning
    // and on weekdays; the emergency room round the clock. Then each visit gets its patient: a patient
    // registered during the year comes on the day of registration, the others return at random.
    void planVisits() {
        Random random(options_.seed, VisitPlan);
        const qint64 firstDay = today_ - 364;
        // Seconds since midnight today, used to keep today's visits before now.
        const int nowSecs = static_cast<int>(now_ - today_ * day);
        std::vector<qint64> clinicWeights, erWeights;
        for (qint64 d = firstDay; d <= today_; ++d) {
            // Indexed by weekday(), 1 Monday to 7 Sunday; entry 0 is never used. A fixed holiday
            // gets 15 on any weekday.
            static const int byWeekday[] = {0, 100, 100, 100, 100, 95, 45, 12};
            qint64 w = isHoliday(d) ? 15 : byWeekday[weekday(d)];
            qint64 er = 100;
            if (d == today_) {
                // Today's weight is scaled by the share of the 07:00–19:00 clinic hours already
                // past: at 10:00, (36000 − 25200) / 43200 turns 100 into 25, and before 07:00 it
                // is 0. The emergency room's weight scales by the share of the day, 41 at 10:00.
                w = w * std::clamp<qint64>(nowSecs - 7 * hour, 0, 12 * hour) / (12 * hour);
                er = er * nowSecs / day;
            }
            clinicWeights.push_back(w * 1000);
            erWeights.push_back(er * 1000);
        }
        const Weighted clinicDay(clinicWeights), erDay(erWeights);
        // Index 0 is 07:00 and index 11 is 18:00; 08:00, with 18, is the busiest hour.
        const Weighted clinicHour({14, 18, 16, 13, 9, 5, 8, 7, 5, 3, 2, 1}); // 07:00 .. 18:00
        visits_.reserve(static_cast<size_t>(options_.visits));
        for (int i = 0; i < options_.visits; ++i) {
            // Five in a hundred visits go to the emergency room; the chance is drawn first, so
            // each visit uses its draws in the same order.
            const bool er = random.chance(0.05) || clinicDay.total() == 0;
            const qint64 d = firstDay + (er ? erDay : clinicDay).pick(random);
            const int limit = d == today_ ? nowSecs : static_cast<int>(day) - 1;
            int secs;
            if (er) {
                secs = random.between(0, limit);
            } else {
                // A picked index of 1 gives a time from 08:00:00 to 08:59:59.
                secs = static_cast<int>((7 + clinicHour.pick(random)) * hour) + random.below(hour);
                if (secs > limit)
                    secs = random.between(7 * hour, std::max(limit, 7 * static_cast<int>(hour)));
            }
            // The minimum keeps emergency-room and redrawn times at or before the limit.
            visits_.push_back({d * day + std::min(secs, limit), er, 0});
        }
        // Sorting by time keeps equal times in drawing order; writeVisits numbers visits in this
        // order, so visit numbers rise with the time.
        std::stable_sort(visits_.begin(), visits_.end(),
                         [](const PlannedVisit& a, const PlannedVisit& b) { return a.at < b.at; });

        // A separate stream, so choosing patients does not shift the time draws above.
        Random assign(options_.seed, VisitAssignment);
        int known = firstNewPatient_; // patients registered before the current visit
        int due = firstNewPatient_;   // new patients whose registration time has come
        const int n = options_.patients;
        for (PlannedVisit& v : visits_) {
            // Example: 7 earlier patients of 10; a visit after patients 7 and 8 were planned
            // raises due to 9, so it goes to patient 7, whose registration moves to this visit;
            // the next goes to patient 8; once known equals due, visits go to random known
            // patients.
            while (due < n && patients_[static_cast<size_t>(due)].created <= v.at)
                ++due;
            if (known < due) {
                patients_[static_cast<size_t>(known)].created = v.at;
                v.patient = known++;
            } else {
                // known is at least 1 here because planPatients keeps one earlier patient whenever
                // there are patients.
                v.patient = assign.below(known);
            }
        }
        say(QStringLiteral("Planned %1 visits").arg(visits_.size()));
    }

    // --- patients -----------------------------------------------------------------------------------
    void writePatients() {
        Random random(options_.seed, PatientStream);
        // philHealthNumber draws from this same local stream through the pointer, which is cleared
        // at the end of this function.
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
        // The first 12 surnames have weight 12, the next 28 weight 5 and the rest 2.
        for (size_t i = 0; i < last.size(); ++i)
            surnameWeights.push_back(i < 12 ? 12 : i < 40 ? 5 : 2);
        const Weighted surname(surnameWeights);
        // Ages 0 to 95 in bands, younger people more numerous.
        const int bandFrom[] = {0, 5, 15, 25, 45, 65};
        const int bandTo[] = {4, 14, 24, 44, 64, 95};
        const Weighted ageBand({10, 15, 14, 28, 22, 11});
        const QVariant single = QStringLiteral("SINGLE"), married = QStringLiteral("MARRIED"),
                       widowed = QStringLiteral("WIDOWED"), separated = QStringLiteral("SEPARATED");
        const QVariant male1 = QStringLiteral("M"), female1 = QStringLiteral("F"),
                       outPatient = QStringLiteral("O");
        // PatientTypeCombo as registration writes it: 0 personal, 1 HMO, 2 company.
        const QVariant personal = QStringLiteral("0"), hmo = QStringLiteral("1"),
                       company = QStringLiteral("2");
        const QVariant filipino = QStringLiteral("FILIPINO");
        const Civil todayCivil = civilFromDays(today_);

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
                             QStringLiteral("SeniorCitizenID")});
        // Flushing master2 first flushes master, so each tbMaster2 row is written after the
        // tbMaster row of its patient.
        master2.follows(master);
        BatchInsert card(c_, QStringLiteral("billing.tbCardHeader"),
                         {QStringLiteral("CardNumber"), QStringLiteral("HospNum"), QStringLiteral("Points"),
                          QStringLiteral("OddPoints")});

        // A random prefix and seven digits, such as "0917" + "0012345".
        auto phone = [&] {
            const QString prefix = random.pick(mobile).toString();
            return QVariant(prefix + padded(random.below(10000000), 7));
        };

        const qint64 n = static_cast<qint64>(patients_.size());
        for (qint64 i = 0; i < n; ++i) {
            Patient& p = patients_[static_cast<size_t>(i)];
            // The counter rises once per patient in index order, and the number is formatted with
            // the patient's day of registration.
            p.hospNum = formatNumber(*hospNumFormat_, ++lastHospNum_, floorDiv(p.created, day));
            p.female = random.chance(0.54);
            const QVariant lastName = last[static_cast<size_t>(surname.pick(random))];
            const QVariant firstName = random.pick(p.female ? female : male);
            const QVariant middleName =
                random.chance(0.93) ? last[static_cast<size_t>(surname.pick(random))] : null;

            const int band = ageBand.pick(random);
            const int age = random.between(bandFrom[band], bandTo[band]);
            // Year of birth from the drawn age; when this year's birthday is still ahead of today
            // the year drops by one, so the age today equals the drawn age.
            int by = todayCivil.year - age;
            const int bm = random.between(1, 12);
            // 2001 is not a leap year, so February gives 28 days and no 29 February is drawn for a
            // year without one.
            const int bd = random.between(1, QDate(2001, bm, 1).daysInMonth());
            if (bm > todayCivil.month || (bm == todayCivil.month && bd > todayCivil.day))
                --by;
            p.birthDays = daysFromCivil(by, bm, bd);
            // A birth after registration becomes a newborn, born 0 to 59 days before the
            // registration day.
            if (p.birthDays * day > p.created) // nobody is registered before birth: a newborn then
                p.birthDays = floorDiv(p.created, day) - random.below(60);
            // Age at today, for the Age column and the civil-status choice.
            const int monthsNow = monthsBetween(p.birthDays, today_);
            const int ageNow = monthsNow / 12;

            QVariant civil = single;
            if (ageNow >= 20) {
                const double r = random.unit();
                // From age 20: 30 % single, 58 % married, 8 % widowed, 4 % separated; under 60,
                // widowed becomes married.
                civil = r < 0.30 ? single : r < 0.88 ? married : r < 0.96 ? widowed : separated;
                if (ageNow < 60 && civil == widowed)
                    civil = married;
            }
            const auto& town = townValues_[static_cast<size_t>(townChoice_.pick(random))];
            const QString houseNumber = QString::number(random.between(1, 2999));
            const QVariant house = QString(houseNumber + QLatin1Char(' ') + random.pick(street).toString());
            const QVariant contact = random.chance(0.9) ? phone() : null;
            QVariant cardValue = null;
            // Fifteen in a hundred patients get a card numbered "8800" plus an eight-digit
            // sequence, starting with 880000000001.
            if (random.chance(0.15)) {
                cardValue = QString(QStringLiteral("8800") + padded(++cardNumber, 8));
                card.add({cardValue, p.hospNum, random.between(0, 500), random.between(0, 99) / 100.0});
            }
            // Most patients pay for themselves; some come through an HMO or their employer.
            const double account = random.unit();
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
            // A braced list evaluates its items left to right, so the draws inside run in column
            // order; reordering columns changes every later value for a seed.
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

            // Three in ten patients get a tbMaster2 row; the mother's surname is the patient's
            // middle name when there is one.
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
                     ageNow >= 60 ? QVariant(QStringLiteral("SC-") + padded(random.below(100000000), 8))
                                  : null});
            }
            // Progress every 50000 patients, plus a final count after the loop.
            if ((i + 1) % 50000 == 0)
                say(QStringLiteral("Patients: %1 of %2").arg(i + 1).arg(n));
        }
        master.flush();
        master2.flush();
        card.flush();
        patientRandom_ = nullptr;
        say(QStringLiteral("Patients: %1").arg(n));
    }

    // "12-345678901-2"
    QVariant philHealthNumber() {
        // Draws from the stream writePatients set up, giving forms like "07-123456789-4".
        Random& random = *patientRandom_;
        const QString region = padded(random.between(1, 19), 2);
        const QString number = padded(random.below(1000000000), 9);
        return QString(region + QLatin1Char('-') + number + QLatin1Char('-') +
                       QString::number(random.below(10)));
    }

    // --- visits -------------------------------------------------------------------------------------
    void writeVisits() {
        Random random(options_.seed, VisitStream);
        const std::vector<QVariant> diagnosis = listOf(diagnoses);
        const std::vector<QVariant> medication = listOf(medications);
        const std::vector<QVariant> finding = listOf(findings);
        const std::vector<QVariant> referrer = listOf(referrers);
        const std::vector<QVariant> reason = listOf(referralReasons);
        // The index plus one gives 1 Online, 2 On-Site, 3 Referral, 4 Walk-in, so referral is 3.
        const Weighted registrationType({12, 55, 8, 25}); // Online, On-Site, Referral, Walk-in
        const QVariant active = QStringLiteral("A"), revoked = QStringLiteral("R");
        const QVariant zero = 0;
        std::vector<QVariant> opdHosts, erHosts;
        for (int i = 1; i <= 4; ++i)
            opdHosts.emplace_back(QStringLiteral("OPD-WS0%1").arg(i));
        for (int i = 1; i <= 2; ++i)
            erHosts.emplace_back(QStringLiteral("ER-WS0%1").arg(i));
        const QVariant nurseInitials = QStringLiteral("ARS");

        BatchInsert visit(c_, QStringLiteral("patient_data.tbOutPatient"),
                          {QStringLiteral("IDNum"),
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
                           QStringLiteral("Tamblor")});
        BatchInsert vitals(c_, QStringLiteral("station.tbNurseVitalSigns"),
                           {QStringLiteral("Idnum"), QStringLiteral("TransDate"), QStringLiteral("BP"),
                            QStringLiteral("Temperature"), QStringLiteral("PulseRate"),
                            QStringLiteral("RespRate"), QStringLiteral("O2Sat"), QStringLiteral("NInitial")});
        BatchInsert history(c_, QStringLiteral("patient_data.tbOutPatientHistory"),
                            {QStringLiteral("IDNum"), QStringLiteral("HospNum"),
                             QStringLiteral("AdmDiagnosis"), QStringLiteral("Findings"),
                             QStringLiteral("Medications"), QStringLiteral("ChiefComplaints"),
                             QStringLiteral("Height"), QStringLiteral("Weight"), QStringLiteral("UserID"),
                             QStringLiteral("Transdate")});
        // History rows refer to visits, so flushing history writes pending visits first.
        history.follows(visit);
        BatchInsert bill(c_, QStringLiteral("billing.tbPatientBill"),
                         {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("BillDate"),
                          QStringLiteral("Amount"), QStringLiteral("AmountPaid")});

        const qint64 total = static_cast<qint64>(visits_.size());
        for (qint64 i = 0; i < total; ++i) {
            const PlannedVisit& v = visits_[static_cast<size_t>(i)];
            const Patient& p = patients_[static_cast<size_t>(v.patient)];
            const qint64 visitDay = floorDiv(v.at, day);
            const bool today = visitDay == today_;
            const int months = monthsBetween(p.birthDays, visitDay);
            const int age = months / 12;
            // Visit numbers rise with the visit order and are formatted with the visit's day.
            const QVariant id = formatNumber(*idNumFormat_, ++lastIdNum_, visitDay);

            int service = emergency;
            if (!v.er) {
                service = serviceChoice_.pick(random);
                // Under 15, seven in ten visits go to pediatrics; pediatrics from 19 goes to
                // internal or family medicine, and OB-GYNE for a male or a girl under 14 goes to
                // pediatrics under 19, else internal medicine.
                if (age < 15 && random.chance(0.7))
                    service = pediatrics;
                if (service == pediatrics && age >= 19)
                    service = random.chance(0.5) ? internalMedicine : familyMedicine;
                if (service == obGyne && (!p.female || age < 14))
                    service = age < 19 ? pediatrics : internalMedicine;
            }
            int second = -1;
            // Seven in a hundred clinic visits get a second service, dropped when it repeats the
            // first or is OB-GYNE or pediatrics.
            if (!v.er && random.chance(0.07)) {
                second = serviceChoice_.pick(random);
                if (second == service || second == obGyne || second == pediatrics)
                    second = -1;
            }
            // A revoked visit (one in a hundred) gets no discharge, bill, vital signs or history.
            const bool isRevoked = random.chance(0.01);
            Stamp discharged = 0, billed = 0;
            if (!isRevoked && random.chance(today ? 0.25 : 0.95)) {
                // Discharge 20 to 240 minutes plus up to 59 seconds after the visit; a time after
                // now leaves the visit open.
                discharged = v.at + random.between(20, 240) * minute + random.below(60);
                if (discharged > now_)
                    discharged = 0;
            }
            if (discharged && random.chance(0.3)) {
                // Three in ten discharges are billed 5 to 90 minutes later, also only up to now.
                billed = discharged + random.between(5, 90) * minute;
                if (billed > now_)
                    billed = 0;
            }
            // Emergency patients register at the desk: On-Site.
            const int registration = v.er ? 2 : registrationType.pick(random) + 1;
            const auto& complaints = complaints_[static_cast<size_t>(service)];

            // Braced list, so the draws run in column order, as for patients.
            visit.add({id,
                       p.hospNum,
                       stampText(v.at),
                       discharged ? QVariant(stampText(discharged)) : null,
                       billed ? QVariant(stampText(billed)) : null,
                       isRevoked ? revoked : active,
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
                       zero});

            // Vital signs for 90 % of visits, 60 % today, taken 5 to 30 minutes later and only if
            // not after now.
            if (!isRevoked && random.chance(today ? 0.6 : 0.9)) {
                const Stamp taken = v.at + random.between(5, 30) * minute;
                if (taken <= now_) {
                    const bool fever = random.chance(0.15);
                    // Systolic 90 to 160 and diastolic 60 to 100, in steps of 10.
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
                    vitals.add({id, stampText(taken), bp, temperature, pulse, resp,
                                QString::number(random.between(94, 100)), nurseInitials});
                }
            }
            if (discharged && random.chance(0.3)) {
                // Adults get a height of 145–185 and a weight of 42–95; minors a wider, lower
                // range.
                const bool adult = age >= 18;
                history.add({id, p.hospNum, random.pick(diagnosis), random.pick(finding),
                             random.pick(medication), random.pick(complaints),
                             QString::number(adult ? random.between(145, 185) : random.between(50, 170)),
                             QString::number(adult ? random.between(42, 95) : random.between(3, 60)), nurse_,
                             stampText(discharged)});
            }
            if (billed) {
                // Whole amounts of 300 to 15000, half of them plus 50 centavos: a draw of 1234
                // gives 123400 or 123450, written "1234.00" or "1234.50".
                const int centavos = random.between(300, 15000) * 100 + (random.chance(0.5) ? 50 : 0);
                // Most bills are settled; a few patients still owe some or all of theirs.
                const int paid = random.chance(0.92) ? centavos : random.chance(0.5) ? 0 : centavos / 2;
                bill.add({p.hospNum, id, stampText(billed), QString::number(centavos / 100.0, 'f', 2),
                          QString::number(paid / 100.0, 'f', 2)});
            }
            // Progress every 100000 visits, plus a total after the loop.
            if ((i + 1) % 100000 == 0)
                say(QStringLiteral("Visits: %1 of %2").arg(i + 1).arg(total));
        }
        // visit is flushed before history, which follows it; the other batches have no order
        // between them.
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

    // Numbers continue from the counters, in the formats the site gives its numbers.
    void readCounters() {
        // Only CounterID 1 is read; the demo continues the site's numbering and formats, so later
        // registrations do not reuse its numbers.
        const auto rows =
            c_.query(QStringLiteral("SELECT HospNum, OPDIDNum, ERNum, HospNumFormat, IDNumFormat, "
                                    "ERNumFormat FROM patient_data.tbAdmNewLastNumber WHERE CounterID = 1"));
        if (rows.isEmpty())
            throw db::DbError(
                QStringLiteral("The number counters are missing (tbAdmNewLastNumber has no row)."));
        const auto row = rows.first();
        lastHospNum_ = row.integer(QStringLiteral("HospNum"));
        lastIdNum_ = row.integer(QStringLiteral("OPDIDNum"));
        lastErNum_ = row.integer(QStringLiteral("ERNum"));
        hospNumFormat_ = std::make_unique<app::NumberFormat>(row.text(QStringLiteral("HospNumFormat")));
        idNumFormat_ = std::make_unique<app::NumberFormat>(row.text(QStringLiteral("IDNumFormat")));
        erNumFormat_ = std::make_unique<app::NumberFormat>(row.text(QStringLiteral("ERNumFormat")));
    }

    void writeCounters() {
        // Stores the counters after the last number used, inside the same transaction as the rows.
        c_.execute(
            QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = ?, OPDIDNum = ?, ERNum = ? "
                           "WHERE CounterID = 1"),
            {lastHospNum_, lastIdNum_, lastErNum_});
    }

    db::Connection& c_;
    // A reference to DemoHospital's own options, which outlive the generator built in generate().
    const DemoHospital::Options& options_;
    QString icd10File_;
    std::function<void(const QString&)> progress_;
    Stamp now_ = 0;
    qint64 today_ = 0;
    int thisYear_ = 0;

    std::vector<QVariant> serviceIds_;
    std::vector<qint64> serviceWeights_;
    std::vector<std::vector<QVariant>> complaints_;
    std::vector<std::vector<QVariant>> doctorsOf_;
    Weighted serviceChoice_;
    std::vector<std::array<QVariant, 3>> townValues_;
    Weighted townChoice_;
    std::vector<QVariant> companyAccounts_;
    std::vector<int> holidayMonthDays_;
    QVariant clerk_, nurse_;

    Random* patientRandom_ = nullptr;
    std::vector<Patient> patients_;
    int firstNewPatient_ = 0;
    std::vector<PlannedVisit> visits_;
    qint64 lastHospNum_ = 0, lastIdNum_ = 0, lastErNum_ = 0;
    std::unique_ptr<app::NumberFormat> hospNumFormat_, idNumFormat_, erNumFormat_;
};

} // namespace

DemoHospital::DemoHospital(db::Connection& connection, Options options)
    : connection_(connection), options_(std::move(options)) {}

// Without a data folder option, the "data" folder beside the program is used.
QString DemoHospital::icd10File() const {
    const QString folder = options_.dataFolder.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"))
                               : options_.dataFolder;
    const QString path = QDir(folder).filePath(icd10FileName);
    if (!QFileInfo(path).isFile())
        throw db::DbError(
            QStringLiteral("The ICD-10 code list %1 is missing: the demo hospital loads it. Put "
                           "%2 into the data folder beside the program.")
                .arg(QDir::toNativeSeparators(path), icd10FileName));
    return path;
}

// icd10File() runs before the generator is built, so a missing list stops the demo before the
// database is touched.
DemoHospital::Summary DemoHospital::generate(const std::function<void(const QString&)>& progress) {
    Generator generator(connection_, options_, icd10File(), progress);
    return generator.run();
}

} // namespace opd::cli
