/*
 * Splits a sub-command's arguments into named options and positional words, keeping every option
 * in order. has, value, values and unknown read that list. number adds range checking with a
 * readable refusal message.
 */
#include "CommandLine.h"

#include <QLocale>

namespace opd::cli {

CommandLine::CommandLine(const QStringList& arguments) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // "--name=value" splits at the first '=', so "--at=a=b" gives the name "at" and the value
        // "a=b".
        if (a.startsWith(QLatin1String("--"))) {
            QString name = a.mid(2);
            QString value;
            const int eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"))) {
                value = arguments[++i];
            }
            options_.append({name, value});
        } else {
            positional_ << a;
        }
    }
}

bool CommandLine::has(const QString& name) const {
    for (const auto& o : options_)
        if (o.first == name)
            return true;
    return false;
}

QString CommandLine::value(const QString& name, const QString& fallback) const {
    // The search runs from the end, so a repeated option's last value wins: "--n 1 --n 2" gives
    // "2"; values() returns both.
    for (auto it = options_.crbegin(); it != options_.crend(); ++it)
        if (it->first == name)
            return it->second;
    return fallback;
}

QStringList CommandLine::values(const QString& name) const {
    QStringList list;
    for (const auto& o : options_)
        if (o.first == name)
            list << o.second;
    return list;
}

std::optional<long long> CommandLine::number(const QString& name, long long fallback, QString* error,
                                             long long minimum, long long maximum) const {
    // An absent option yields the fallback without checking its range.
    if (!has(name))
        return fallback;
    bool ok = false;
    // An option given without a value reads as an empty string, which toLongLong refuses, so
    // "--visits" alone is an error and not the fallback.
    const long long n = value(name).trimmed().toLongLong(&ok);
    if (!ok || n < minimum || n > maximum) {
        if (error)
            *error = QStringLiteral("--%1 needs a whole number from %2 to %3, not \"%4\".")
                         .arg(name, QLocale::c().toString(minimum), QLocale::c().toString(maximum), value(name));
        return std::nullopt;
    }
    return n;
}

QStringList CommandLine::unknown(const QStringList& known) const {
    QStringList list;
    for (const auto& o : options_)
        if (!known.contains(o.first))
            list << QStringLiteral("--") + o.first;
    return list;
}

} // namespace opd::cli
