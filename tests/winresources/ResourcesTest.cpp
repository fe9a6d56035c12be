// What Windows reads from the built programs themselves: the version record of
// the file's properties, the manifest and, for the window, the icon's sizes.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// One row for each built program. The window flag picks the expectations that differ between the
// two: the subsystem value, and whether the manifest asks for per-monitor scaling.
struct TProgram {
    const char* name;
    const wchar_t* path;
    const wchar_t* description;
    bool window;
};

const TProgram kPrograms[] = {
    {"Kestrune", KESTRUNE_GUI_PATH, L"Kestrune: servo settings", true},
    {"kestrune-cli", KESTRUNE_CLI_PATH, L"Kestrune command-line tool", false},
};

// Looks the key up in the string table for US English (0409) in Unicode (04B0). A missing or empty
// entry comes back as an empty string, so the caller's comparison fails with a readable message.
std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* key) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    // The reported length counts the terminating null, so "Kestrune" arrives as 9 and 8 characters
    // are kept.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// Maps a program as data only, so none of its code runs, and owns the handle until destruction.
// Copying is disabled because two owners would free the same handle twice.
class TModule {
  public:
    explicit TModule(const wchar_t* path)
        : module_(LoadLibraryExW(path, nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~TModule() {
        if (module_)
            FreeLibrary(module_);
    }
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;
    HMODULE Get() const { return module_; }

    std::string Resource(LPCWSTR type, LPCWSTR name) const {
        const HRSRC found = FindResourceW(module_, name, type);
        if (!found)
            return {};
        const HGLOBAL loaded = LoadResource(module_, found);
        // The locked pointer refers to memory of the mapped module, so the bytes are copied out
        // and the result can outlive it.
        return std::string(static_cast<const char*>(LockResource(loaded)),
                           SizeofResource(module_, found));
    }

  private:
    HMODULE module_;
};

TEST(Resources, VersionRecord) {
    for (const TProgram& p : kPrograms) {
        SCOPED_TRACE(p.name);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(p.path, &ignored);
        // A failed assertion leaves the whole test, so programs later in the table are then not
        // checked; the EXPECT lines let the loop go on.
        ASSERT_GT(size, 0u);
        std::vector<BYTE> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(p.path, 0, size, info.data()));
        EXPECT_EQ(VersionString(info, L"ProductName"), L"Kestrune");
        // The empty wide literal joins with the version macro and makes the whole string wide.
        EXPECT_EQ(VersionString(info, L"ProductVersion"), L"" KESTRUNE_VERSION);
        EXPECT_EQ(VersionString(info, L"FileVersion"), L"" KESTRUNE_VERSION);
        EXPECT_EQ(VersionString(info, L"FileDescription"), p.description);
        EXPECT_EQ(VersionString(info, L"LegalCopyright"),
                  L"Copyright (c) 2026 the Kestrune developers; MIT License");
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        // The pointer returned here points into info, which must stay alive and unresized while
        // fixed is used.
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    }
}

TEST(Resources, Manifest) {
    for (const TProgram& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const TModule module(p.path);
        ASSERT_NE(module.Get(), nullptr);
        const std::string manifest = module.Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
        ASSERT_FALSE(manifest.empty());
        for (const char* entry :
             {"level=\"asInvoker\"", "name=\"Microsoft.Windows.Common-Controls\"",
              "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
              ">UTF-8</activeCodePage>", ">true</longPathAware>"})
            EXPECT_NE(manifest.find(entry), std::string::npos) << entry;
        // Checked both ways: the window program must have the entry and the command-line tool must
        // not.
        EXPECT_EQ(manifest.find(">PerMonitorV2</dpiAwareness>") != std::string::npos, p.window);
    }
}

// The subsystem field of the optional header: Windows opens a console for a
// console program (3), none for a window program (2).
int Subsystem(const wchar_t* path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> head(4096);
    file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // A file shorter than 4096 bytes shrinks the buffer to what was read, so the size checks below
    // hold for real content.
    head.resize(std::size_t(file.gcount()));
    if (head.size() < 0x40 || head[0] != 'M' || head[1] != 'Z')
        return -1;
    // The header's offset is stored low byte first: 80 00 00 00 gives 128, which puts the
    // subsystem field at 128 + 92 = 220.
    const std::size_t pe = head[0x3C] | head[0x3D] << 8 | head[0x3E] << 16 | head[0x3F] << 24;
    // The signature, the file header (20 bytes), then the subsystem at 68.
    const std::size_t field = pe + 4 + 20 + 68;
    if (field + 2 > head.size() || head[pe] != 'P' || head[pe + 1] != 'E')
        return -1;
    return head[field] | head[field + 1] << 8;
}

TEST(Resources, Subsystem) {
    for (const TProgram& p : kPrograms) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Subsystem(p.path),
                  p.window ? IMAGE_SUBSYSTEM_WINDOWS_GUI : IMAGE_SUBSYSTEM_WINDOWS_CUI);
    }
}

// The window's icon with every size Explorer and the task bar pick from.
TEST(Resources, WindowIconSizes) {
    const TModule module(KESTRUNE_GUI_PATH);
    ASSERT_NE(module.Get(), nullptr);
    const std::string group = module.Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u);
    const auto count = static_cast<unsigned char>(group[4]);
    // A 6-byte header is followed by 14 bytes per image, so seven images make 104 bytes.
    ASSERT_EQ(group.size(), 6u + 14u * count);
    std::set<int> sizes;
    for (unsigned i = 0; i < count; ++i) {
        const auto width = static_cast<unsigned char>(group[6 + 14 * i]);
        // The width has a single byte, which cannot hold 256; the format stores 0 instead.
        sizes.insert(width == 0 ? 256 : width);
    }
    // The set ignores order and merges repeated widths, so only a missing or an extra size fails.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));
    const TModule cli(KESTRUNE_CLI_PATH);
    EXPECT_TRUE(cli.Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1)).empty());
}

}  // namespace
