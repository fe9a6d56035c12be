#pragma once
#include <QString>
#include <stdexcept>

// The base of the program's exceptions: a message meant for the user (Japanese).
class Exception : public std::runtime_error {
  public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

  private:
    QString message_;
};
