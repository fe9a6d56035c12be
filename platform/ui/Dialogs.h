#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// The open and save dialogs: a filter of "caption|pattern|caption|pattern" pairs,
// the first entry selected, and a file name that the dialog proposes and returns.
class TFileDialog {
  public:
    enum class TKind { Open, Save };
    explicit TFileDialog(TKind kind) : kind_(kind) {}

    TKind DialogKind() const { return kind_; }
    QString FileName;
    QString Filter;
    bool OverwritePrompt = false;

    // The file name as the bytes of a path. A name given here stays exact, also
    // when it is no valid UTF-8 and FileName can only show it approximately, as
    // long as FileName still shows it.
    std::string NativeFileName() const;
    void SetNativeFileName(const std::string& path);

    // Shows the dialog; true when the user chose a file, which is then in FileName.
    bool Execute(QWidget* parent);

    // Tests answer the dialogs through this hook: a name, or nothing for Cancel.
    using THook = std::function<std::optional<QString>(const TFileDialog& dialog)>;
    static void SetHook(THook hook);

  private:
    // The system's own dialog (DialogsWin.cpp); false when it was cancelled or
    // none could be shown (systemDialogShown_ tells which).
    bool ShowSystemDialog(QWidget* parent);
    bool ShowQtDialog(QWidget* parent);

    TKind kind_;
    bool systemDialogShown_ = false;
    std::string native_;
    QString nativeShown_;
};
