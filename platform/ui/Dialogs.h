#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The open and save dialogs: a filter of "caption|pattern|caption|pattern" pairs,
// the first entry selected, and a file name that the dialog proposes and returns.
class TFileDialog {
  public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}

    Kind DialogKind() const { return kind_; }
    QString FileName;
    QString Filter;
    bool OverwritePrompt = false;

    // Shows the dialog; true when the user chose a file, which is then in FileName.
    bool Execute(QWidget* parent);

    // Tests answer the dialogs through this hook: a name, or nothing for Cancel.
    using Hook = std::function<std::optional<QString>(const TFileDialog& dialog)>;
    static void SetHook(Hook hook);

  private:
    Kind kind_;
};
