#pragma once
#include <QString>
#include <stdexcept>

#include "platform/core/SystemError.h"

// The base of the program's exceptions: a message meant for the user (Japanese),
// and what the system said where a call of its failed.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const QString& message, TSystemError system = {})
        : std::runtime_error(message.toStdString()),
          message_(message),
          system_(std::move(system)) {}
    const QString& Message() const { return message_; }
    const TSystemError& SystemError() const { return system_; }

  private:
    QString message_;
    TSystemError system_;
};
