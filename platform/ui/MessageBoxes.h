#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

// The platform's standard boxes, in the language of the installed translations.
// While the program ends on a termination request none is shown: the text goes
// to standard error as one line, and AskAbortRetry answers Abort.
void ShowWarningOk(QWidget* parent, const QString& text);
void ShowInformationOk(QWidget* parent, const QString& text);
// The default error box of exceptions (platform/ui/Application.h).
void ShowErrorOk(QWidget* parent, const QString& text);
// Abort and Retry, Retry the default and no cancel button. Returns true for Abort.
bool AskAbortRetry(QWidget* parent, const QString& text);

// Closes every box these functions have open as Abort would, or as OK in a box
// without Abort: for a request to end the program.
void CloseOpenBoxesAsAbort();

// The titles' Japanese source texts (translated when shown).
extern const char kWarningTitle[];      // "警告"
extern const char kInformationTitle[];  // "情報"
extern const char kErrorTitle[];        // "エラー"
