/*
 * Pumps Qt events and routes error texts: HandleException turns an exception into a QString, and
 * ReportError passes it to the shared callback.
 */
#include "platform/core/EventLoop.h"

#include <QCoreApplication>
#include <cstdio>

#include "platform/core/Exception.h"

namespace {

// Built on first call, so it is ready even during static initialisation.
TExceptionReport& Report() {
    static TExceptionReport report;
    return report;
}

}  // namespace

void ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString MessageOf(const std::exception& error) {
    // what() holds UTF-8 here, which fromLocal8Bit could misread.
    if (auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

void SetExceptionReport(TExceptionReport report) {
    Report() = std::move(report);
}

void HandleException(const std::exception& error) {
    ReportError(MessageOf(error));
}

QString MessageWithReason(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    if (!own || !own->SystemError().Reported())
        return MessageOf(error);
    // Both values go in at once, so a "%2" inside the message stays as text.
    return QCoreApplication::translate("SystemError", "%1（%2）")
        .arg(own->Message(), own->SystemError().text);
}

void ReportError(const QString& message) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (Report()) {
        Report()(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
