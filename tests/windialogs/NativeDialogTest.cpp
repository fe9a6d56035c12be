// The open and save dialogs are Windows' own: the test finds the dialog the
// program shows among the process's windows, reads the name it proposes,
// types into its file name box and presses its buttons, as a user would.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: the shell headers build on it.
#include <shlobj.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/ui/Dialogs.h"
#include "support/QtPrinters.h"

namespace {

const wchar_t kDialogClass[] = L"#32770";

BOOL CALLBACK FindOwnDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        wcscmp(name, kDialogClass) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The file name box: the edit control of the standard id (0x47C), else the
// first edit control.
BOOL CALLBACK FindNameBox(HWND window, LPARAM found) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (_wcsicmp(name, L"Edit") != 0)
        return TRUE;
    HWND& box = *reinterpret_cast<HWND*>(found);
    if (GetDlgCtrlID(window) == 0x47C || GetDlgCtrlID(GetParent(window)) == 0x47C) {
        box = window;
        return FALSE;
    }
    if (!box)
        box = window;
    return TRUE;
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

// What the user does in the dialog: type a name (or keep the proposed one)
// and press OK, or press Cancel.
struct TAnswer {
    bool cancel = false;
    std::wstring typed;  // empty: keep what the dialog proposes
};

// Drives the next dialog on its own thread; a dialog that is no system
// dialog (never found) is closed through Qt so that the test ends.
class TDialogDriver {
  public:
    explicit TDialogDriver(TAnswer answer) : answer_(std::move(answer)) {
        thread_ = std::thread([this] { Drive(); });
    }
    ~TDialogDriver() { Wait(); }
    TDialogDriver(const TDialogDriver&) = delete;
    TDialogDriver& operator=(const TDialogDriver&) = delete;

    void Wait() {
        if (thread_.joinable())
            thread_.join();
    }
    bool found = false;
    std::wstring proposed;

  private:
    void Drive() {
        HWND dialog = nullptr;
        // A bound for a dialog that never comes, not a measure of speed.
        for (int i = 0; i < 600 && !dialog; ++i) {
            EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&dialog));
            if (!dialog)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!dialog) {
            QMetaObject::invokeMethod(qApp, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            return;
        }
        found = true;
        HWND box = nullptr;
        // The box is filled in when the dialog has been laid out.
        for (int i = 0; i < 100; ++i) {
            box = nullptr;
            EnumChildWindows(dialog, FindNameBox, reinterpret_cast<LPARAM>(&box));
            if (box && (!WindowText(box).empty() || i > 20))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (box)
            proposed = WindowText(box);
        if (box && !answer_.typed.empty())
            SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer_.typed.c_str()));
        PostMessageW(dialog, WM_COMMAND, answer_.cancel ? IDCANCEL : IDOK, 0);
    }

    TAnswer answer_;
    std::thread thread_;
};

QString Documents() {
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

const char kFilter[] = "テキストファイル|*.txt|すべてのファイルを表示|*.*";

class NativeDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/サーボの設定 データ");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QTemporaryDir dir;
    QString folder;
};

// The start: "ServoData.txt" proposed in the data folder, which may not exist yet.
TEST_F(NativeDialogTest, OpenProposesTheNameInItsFolder) {
    TFileDialog open(TFileDialog::TKind::Open);
    open.Filter = QString::fromUtf8(kFilter);
    open.FileName = folder + QStringLiteral("/ServoData.txt");
    TDialogDriver driver({});
    const bool chosen = open.Execute(nullptr);
    driver.Wait();
    ASSERT_TRUE(driver.found) << "no dialog of the system's was shown";
    EXPECT_EQ(driver.proposed, L"ServoData.txt");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QFileInfo(open.FileName).absoluteFilePath(),
              QFileInfo(folder + QStringLiteral("/ServoData.txt")).absoluteFilePath());
}

// The save dialog without a name starts in Documents (no folder was used
// before), not in the working folder, though that holds text files.
TEST_F(NativeDialogTest, SaveWithoutANameStartsInDocuments) {
    const QString documents = Documents();
    ASSERT_FALSE(documents.isEmpty());
    QFile notice(folder + QStringLiteral("/LICENSE.txt"));
    ASSERT_TRUE(notice.open(QIODevice::WriteOnly));
    notice.close();
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    TFileDialog save(TFileDialog::TKind::Save);
    save.Filter = QString::fromUtf8(kFilter);
    save.OverwritePrompt = true;
    // Typed without its extension: the dialog adds the .txt that Save writes.
    const std::wstring name = L"右ひざ " + std::to_wstring(GetCurrentProcessId());
    TDialogDriver driver({false, name});
    const bool chosen = save.Execute(nullptr);
    driver.Wait();
    QDir::setCurrent(working);
    ASSERT_TRUE(driver.found) << "no dialog of the system's was shown";
    EXPECT_EQ(driver.proposed, L"");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QFileInfo(save.FileName).absolutePath(), QFileInfo(documents).absoluteFilePath());
    EXPECT_EQ(QFileInfo(save.FileName).fileName(), QString::fromStdWString(name + L".txt"));
}

// After a Load or a Save the name is shared: the save dialog proposes it, in
// its folder; Cancel leaves it as it was.
TEST_F(NativeDialogTest, SaveProposesTheSharedNameAndCancelKeepsIt) {
    TFileDialog save(TFileDialog::TKind::Save);
    save.Filter = QString::fromUtf8(kFilter);
    save.OverwritePrompt = true;
    const QString shared = folder + QStringLiteral("/左ひざ.txt");
    save.FileName = shared;
    {
        TDialogDriver driver({true, {}});
        EXPECT_FALSE(save.Execute(nullptr));
        driver.Wait();
        ASSERT_TRUE(driver.found) << "no dialog of the system's was shown";
        EXPECT_EQ(driver.proposed, L"左ひざ.txt");
        EXPECT_EQ(save.FileName, shared);
    }
    TDialogDriver driver({});
    ASSERT_TRUE(save.Execute(nullptr));
    driver.Wait();
    EXPECT_EQ(QFileInfo(save.FileName).absoluteFilePath(), QFileInfo(shared).absoluteFilePath());
}

}  // namespace
