#pragma once

#include <QString>
#include <optional>

namespace opd::cli {

// Where a new password comes from. Tests answer without a terminal.
class PasswordPrompt {
  public:
    virtual ~PasswordPrompt() = default;
    // True when a person types the password: it is then asked twice.
    virtual bool interactive() const = 0;
    // One entry without its line end; nullopt when the input has ended.
    virtual std::optional<QString> ask(const QString& prompt) = 0;
};

// Standard input: on a terminal the prompt goes to standard error and typing is not echoed;
// otherwise one line is read (scripts pipe the password in).
class TerminalPasswordPrompt : public PasswordPrompt {
  public:
    TerminalPasswordPrompt();
    bool interactive() const override { return interactive_; }
    std::optional<QString> ask(const QString& prompt) override;

  private:
    bool interactive_;
};

} // namespace opd::cli
