#include "PasswordPrompt.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace opd::cli {

namespace {

// A password line longer than this is cut off; nobody types more, and the read stays bounded.
constexpr std::size_t maximumLineBytes = 4096;

// The terminal state to restore if a signal arrives while echo is off.
struct termios savedTerminal;
volatile sig_atomic_t echoIsOff = 0;
const int restoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(restoredSignals)];

void restoreTerminalAndRaise(int signal) {
    if (echoIsOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoIsOff = 0;
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Reads up to the line end or the end of input; false when nothing at all could be read.
bool readLine(std::string& line) {
    line.clear();
    line.reserve(maximumLineBytes); // no reallocation leaves copies behind
    bool any = false;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maximumLineBytes)
            line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

void writeError(const QByteArray& text) {
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(text.size())) {
        const ssize_t n = ::write(STDERR_FILENO, text.constData() + done, static_cast<std::size_t>(text.size()) - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

TerminalPasswordPrompt::TerminalPasswordPrompt() : interactive_(isatty(STDIN_FILENO) == 1) {}

std::optional<QString> TerminalPasswordPrompt::ask(const QString& prompt) {
    std::string line;
    bool read = false;
    if (!interactive_) {
        read = readLine(line);
    } else {
        writeError(prompt.toUtf8());
        const bool canHideTyping = tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
        if (canHideTyping) {
            struct sigaction action {};
            action.sa_handler = restoreTerminalAndRaise;
            sigemptyset(&action.sa_mask);
            for (std::size_t i = 0; i < std::size(restoredSignals); ++i)
                sigaction(restoredSignals[i], &action, &previousActions[i]);
            struct termios quiet = savedTerminal;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            quiet.c_lflag |= ECHONL;
            echoIsOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
        // Never read a password that would be shown while typed.
        const bool echoWasOff = canHideTyping && echoIsOff;
        if (echoWasOff)
            read = readLine(line);
        if (canHideTyping) {
            if (echoIsOff)
                tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
            echoIsOff = 0;
            for (std::size_t i = 0; i < std::size(restoredSignals); ++i)
                sigaction(restoredSignals[i], &previousActions[i], nullptr);
        }
        if (!echoWasOff)
            writeError("\nopd-admin: typing cannot be hidden on this terminal, so no password is read from it.\n");
        else if (!read)
            writeError("\n");
    }
    if (!read)
        return std::nullopt;
    QString password = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    explicit_bzero(line.data(), line.size());
    return password;
}

} // namespace opd::cli
