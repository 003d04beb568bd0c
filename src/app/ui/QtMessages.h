#pragma once

#include "app/Messages.h"

class QWidget;

namespace opd::app {

// Message boxes on the desktop, over the active window.
class QtMessages : public Messages {
  public:
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    Answer show(const Message& message) override;

  private:
    QWidget* parent_;
};

} // namespace opd::app
