// Windows' own open and save dialogs (the common item dialogs), in the
// system's language, with the design's options and filter.
#include <windows.h>
// windows.h first: the shell headers build on it.
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace {

// Releases a COM object at the end of its scope.
template <class T>
class TComRef {
  public:
    TComRef() = default;
    ~TComRef() {
        if (p_)
            p_->Release();
    }
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;
    T* operator->() const { return p_; }
    T** Out() { return &p_; }
    T* Get() const { return p_; }

  private:
    T* p_ = nullptr;
};

std::wstring Wide(const QString& text) {
    return text.toStdWString();
}

// The shell's item for a folder; false when there is no such folder.
bool ShellFolder(const std::wstring& path, TComRef<IShellItem>& item) {
    return !path.empty() &&
           SUCCEEDED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                                 reinterpret_cast<void**>(item.Out())));
}

std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

// COM for the calling thread for as long as the dialog lives; a thread that
// has it already in another mode still serves the dialog.
class TComScope {
  public:
    TComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~TComScope() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

  private:
    HRESULT result_;
};

}  // namespace

bool TFileDialog::ShowSystemDialog(QWidget* parent) {
    systemDialogShown_ = false;
    const TComScope com;
    TComRef<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(kind_ == TKind::Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog,
                                nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                reinterpret_cast<void**>(dialog.Out()))))
        return false;

    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // File names only; the program's working folder stays as it was.
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (kind_ == TKind::Open)
        options &= ~FILEOPENDIALOGOPTIONS(FOS_FILEMUSTEXIST);  // the file need not exist
    else if (OverwritePrompt)
        options |= FOS_OVERWRITEPROMPT;
    else
        options &= ~FILEOPENDIALOGOPTIONS(FOS_OVERWRITEPROMPT);
    dialog->SetOptions(options);
    // A name typed without an extension gets .txt before the overwrite
    // question, so that it asks about the file that Save then writes.
    if (kind_ == TKind::Save)
        dialog->SetDefaultExtension(L"txt");

    // "Text files|*.txt|All|*.*": pairs of caption and pattern, the first chosen.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    std::vector<std::wstring> texts;
    for (const QString& part : parts) texts.push_back(Wide(part));
    std::vector<COMDLG_FILTERSPEC> types;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        types.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    if (!types.empty()) {
        dialog->SetFileTypes(UINT(types.size()), types.data());
        dialog->SetFileTypeIndex(1);
    }

    // A proposed name opens in its folder; without one the dialog starts where
    // Windows starts it (the last folder used), else in Documents, never in
    // the working folder (the installation folder when started from the menu).
    TComRef<IShellItem> folder;
    if (!FileName.isEmpty()) {
        const QFileInfo info(FileName);
        if (ShellFolder(Wide(QDir::toNativeSeparators(info.absolutePath())), folder))
            dialog->SetFolder(folder.Get());
        dialog->SetFileName(Wide(info.fileName()).c_str());
    }
    if (!folder.Get()) {
        TComRef<IShellItem> documents;
        if (ShellFolder(DocumentsFolder(), documents))
            dialog->SetDefaultFolder(documents.Get());
    }

    // Only the windows platform's windows are system windows to own a dialog.
    HWND owner = nullptr;
    if (parent && QGuiApplication::platformName() == QLatin1String("windows"))
        owner = reinterpret_cast<HWND>(parent->window()->winId());
    const HRESULT shown = dialog->Show(owner);
    systemDialogShown_ = shown == S_OK || shown == HRESULT_FROM_WIN32(ERROR_CANCELLED);
    if (shown != S_OK)
        return false;
    TComRef<IShellItem> chosen;
    PWSTR path = nullptr;
    if (FAILED(dialog->GetResult(chosen.Out())) ||
        FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return false;
    FileName = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return true;
}
