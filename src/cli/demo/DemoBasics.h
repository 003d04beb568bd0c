#pragma once

// Shared pieces of the demo generator: its own random numbers, calendar arithmetic and text helpers.

#include "app/NumberFormat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace opd::cli::demo {

// Random numbers: xoshiro256** seeded through splitmix64. Our own generator, so that a seed gives the
// same hospital on every machine and library version. Each part of the hospital draws from its own
// stream: more visits do not change the patients' names.
class Random {
  public:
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
        return bound <= 1 ? 0 : static_cast<int>(((next() >> 32) * static_cast<quint64>(bound)) >> 32);
    }
    int between(int low, int high) { return low + below(qint64(high) - low + 1); }
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T& pick(const std::vector<T>& list) {
        return list[static_cast<size_t>(below(qint64(list.size())))];
    }

  private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    static quint64 splitmix(quint64& x) {
        quint64 z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::array<quint64, 4> state_{};
};

enum Stream : quint64 { CodeStream = 1, PatientPlan, VisitPlan, VisitAssignment, PatientStream, VisitStream };

// Picks an index with integer weights.
class Weighted {
  public:
    Weighted() = default;
    explicit Weighted(const std::vector<qint64>& weights) {
        cumulative_.reserve(weights.size());
        for (qint64 w : weights)
            cumulative_.push_back(total_ += std::max<qint64>(w, 0));
    }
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

// Wall-clock times as seconds since 1970-01-01 00:00 of the hospital's own clock (no time zone), and
// their text "yyyy-MM-dd hh:mm:ss". Formatting a million visits through QDateTime would cost more than
// writing them.
using Stamp = qint64;
constexpr Stamp minute = 60;
constexpr Stamp hour = 3600;
constexpr Stamp day = 86400;

inline qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

inline qint64 daysFromCivil(int y, int m, int d) {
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

inline Civil civilFromDays(qint64 z) {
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
inline int weekday(qint64 days) {
    return static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
}

inline void putDigits(char* out, qint64 value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

inline QString stampText(Stamp s) {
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
inline QString padded(qint64 value, int width) {
    char buf[24];
    int digits = 1;
    for (qint64 v = value; v >= 10; v /= 10)
        ++digits;
    const int n = std::max(digits, width);
    putDigits(buf, value, n);
    return QString::fromLatin1(buf, n);
}

inline Stamp stampOf(const QDateTime& t) {
    const QDate d = t.date();
    const QTime tm = t.time();
    return daysFromCivil(d.year(), d.month(), d.day()) * day + tm.hour() * hour + tm.minute() * minute +
           tm.second();
}

// Whole months from a birth day to a day.
inline int monthsBetween(qint64 birthDays, qint64 onDays) {
    const Civil b = civilFromDays(birthDays);
    const Civil o = civilFromDays(onDays);
    int months = (o.year - b.year) * 12 + o.month - b.month;
    if (o.day < b.day)
        --months;
    return std::max(months, 0);
}

// The age as registration writes it: whole years, or "n mos" in the first year.
inline QString ageText(int months) {
    return months < 12 ? QString::number(months) + QStringLiteral(" mos") : QString::number(months / 12);
}

// A registration number for the day (days since the epoch) it is given.
inline QString formatNumber(const app::NumberFormat& format, qint64 sequence, qint64 days) {
    const Civil c = civilFromDays(days);
    return format(sequence, static_cast<int>(c.year), static_cast<int>(c.month));
}

inline QVariant text(const char* utf8) {
    return QVariant(QString::fromUtf8(utf8));
}

const QVariant null = QVariant(QMetaType(QMetaType::QString));

// A list of values from "A|B|C".
inline std::vector<QVariant> listOf(const char* items) {
    std::vector<QVariant> out;
    for (const QString& item : QString::fromUtf8(items).split(QLatin1Char('|')))
        out.emplace_back(item);
    return out;
}

} // namespace opd::cli::demo
