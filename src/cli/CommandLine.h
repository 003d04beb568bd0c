#pragma once

#include <limits>

#include <QString>
#include <QStringList>
#include <optional>

namespace opd::cli {

// "--name value" options and plain arguments of a sub-command.
class CommandLine {
  public:
    explicit CommandLine(const QStringList& arguments);

    bool has(const QString& name) const;
    QString value(const QString& name, const QString& fallback = {}) const;
    QStringList values(const QString& name) const;
    // A whole number in [minimum, maximum]; the fallback when the option is absent. Anything else
    // (not a number, out of range, too big for 64 bits) is refused with a message in error.
    std::optional<long long> number(const QString& name, long long fallback, QString* error, long long minimum = 0,
                                    long long maximum = std::numeric_limits<long long>::max()) const;
    const QStringList& positional() const { return positional_; }
    // Options that are not in the list of known ones (a mistyped option must not pass silently).
    QStringList unknown(const QStringList& known) const;

  private:
    QList<QPair<QString, QString>> options_;
    QStringList positional_;
};

} // namespace opd::cli
