#pragma once

#include <QString>

namespace opd::clinical {

// A part of the clinical window that holds typing not yet saved: what it is, in a few words ("the
// nurse's note being written"), or "" when nothing would be lost.
class UnsavedWork {
  public:
    virtual ~UnsavedWork() = default;
    virtual QString unsavedWork() const = 0;
};

} // namespace opd::clinical
