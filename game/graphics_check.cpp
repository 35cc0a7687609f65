/*
 * Decides at start-up whether the graphics runtime is new enough, using a DirectX-style version
 * number. One path compares library file versions with a table of least versions, where later rows
 * win. OpenGLRuntime instead asks the display's OpenGL driver, after being told the game window's
 * mode, and maps the answer to 0 or exactly the least number. CheckDirectXVersion compares the
 * number with the least and shows the error box on failure.
 */
#include "game/graphics_check.h"

#include "engine/system/log.h"
#include "game/main_window.h"

namespace {

struct VersionRow {
    const char* file;
    FileVersion least; // for a file of major version 4
    FileVersion leastMajor5; // for any other major version; same as least when the row names one
    DirectXVersion result;
};

FileVersion V(int a, int b, int c, int d)
{
    return MakeFileVersion(a, b, c, d);
}

VersionRow Row(const char* file, FileVersion least, DirectXVersion result)
{
    return VersionRow { file, least, least, result };
}

VersionRow Row(const char* file, FileVersion major4, FileVersion major5, DirectXVersion result)
{
    return VersionRow { file, major4, major5, result };
}

// Order matters: GetDirectXVersionFromFiles keeps the last matching row, so newer versions must
// come later.
const VersionRow* Rows(size_t& count)
{
    static const VersionRow rows[] = {
        Row("ddraw.dll", V(4, 2, 0, 95), { 1, 0, 0 }),
        Row("ddraw.dll", V(4, 3, 0, 1096), { 2, 0, 0 }),
        Row("ddraw.dll", V(4, 4, 0, 68), { 3, 0, 0 }),
        Row("d3drg8x.dll", V(4, 4, 0, 70), { 3, 0, 'a' }),
        Row("ddraw.dll", V(4, 5, 0, 155), { 5, 0, 0 }),
        Row("ddraw.dll", V(4, 6, 0, 318), { 6, 0, 0 }),
        Row("ddraw.dll", V(4, 6, 0, 436), { 6, 1, 0 }),
        Row("dplayx.dll", V(4, 6, 3, 518), { 6, 1, 'a' }),
        Row("ddraw.dll", V(4, 7, 0, 700), { 7, 0, 0 }),
        Row("dinput.dll", V(4, 7, 0, 716), { 7, 0, 'a' }),
        Row("ddraw.dll", V(4, 8, 0, 400), V(5, 1, 2258, 400), { 8, 0, 0 }),
        Row("d3d8.dll", V(4, 8, 1, 881), V(5, 1, 2600, 881), { 8, 1, 0 }),
        Row("d3d8.dll", V(4, 8, 1, 901), V(5, 1, 2600, 901), { 8, 1, 'a' }),
        Row("mpg2splt.ax", V(6, 3, 1, 885), { 8, 1, 'b' }),
        Row("dpnet.dll", V(4, 9, 0, 134), V(5, 2, 3677, 134), { 8, 2, 0 }),
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

constexpr int kLeastNumber = 0x80000;

} // namespace

FileVersion MakeFileVersion(int a, int b, int c, int d)
{
    FileVersion version;
    // b and d are cut to 16 bits; V(4, 8, 1, 881) gives high 0x40008 and low 0x10371.
    version.high = (static_cast<uint32_t>(a) << 16) | (static_cast<uint32_t>(b) & 0xFFFF);
    version.low = (static_cast<uint32_t>(c) << 16) | (static_cast<uint32_t>(d) & 0xFFFF);
    return version;
}

int CompareFileVersions(const FileVersion& a, const FileVersion& b)
{
    if (a.high != b.high) {
        return a.high < b.high ? -1 : 1;
    }
    if (a.low != b.low) {
        return a.low < b.low ? -1 : 1;
    }
    return 0;
}

int DirectXVersion::Number() const
{
    // Example: 8.1a gives 8 * 65536 + 1 * 256 + 1 = 524545; a letter outside 'a' to 'z' counts 0.
    const int letterCount = letter >= 'a' && letter <= 'z' ? letter - 'a' + 1 : 0;
    return major * 65536 + minor * 256 + letterCount;
}

DirectXVersion GetDirectXVersionFromFiles(const FileVersionLookup& lookup)
{
    DirectXVersion result;
    size_t count = 0;
    const VersionRow* rows = Rows(count);
    for (size_t i = 0; i < count; ++i) {
        FileVersion version;
        if (!lookup(rows[i].file, version)) {
            continue;
        }
        // A file of major 4 is compared with the row's first least, a file of any other major with
        // the second. A row with one least has both equal, so a 5.x ddraw.dll passes the
        // single-least ddraw rows.
        const bool major4 = (version.high >> 16) == 4;
        const FileVersion& least = major4 ? rows[i].least : rows[i].leastMajor5;
        if (CompareFileVersions(version, least) >= 0) {
            result = rows[i].result;
        }
    }
    FileVersion any;
    // The presence of d3d9.dll alone, at any version, sets 9.0 over every row.
    if (lookup("d3d9.dll", any)) {
        result = DirectXVersion { 9, 0, 0 };
    }
    return result;
}

bool DirectXVersionFromDriver(const Platform::GraphicsDriverInfo& driver, int& number)
{
    if (!driver.answered) {
        number = 0;
        return false;
    }
    // An answered but unusable driver gives 0 and true, so the check fails on the number rather
    // than on the query; the same error box appears either way.
    number = driver.usable ? kLeastNumber : 0;
    return true;
}

void OpenGLRuntime::SetGameWindowMode(bool fullScreen)
{
    m_modeKnown = true;
    m_fullScreen = fullScreen;
}

bool OpenGLRuntime::GetDirectXVersion(int& number)
{
    Platform::GameWindowShape gameWindow;
    gameWindow.title = MainWindow::kTitle;
    gameWindow.width = MainWindow::kLogicalWidth;
    gameWindow.height = MainWindow::kLogicalHeight;
    gameWindow.fullScreen = m_fullScreen;
    // Before SetGameWindowMode is called, the driver is asked with no window shape.
    const Platform::GraphicsDriverInfo driver
        = m_modeKnown ? Platform::QueryGraphicsDriver(gameWindow) : Platform::QueryGraphicsDriver();
    if (!driver.usable) {
        LogError("CheckDirectXVersion", driver.reason);
    }
    return DirectXVersionFromDriver(driver, number);
}

bool CheckDirectXVersion(GraphicsRuntime& runtime, const ErrorBox& showError)
{
    int number = 0;
    const bool answered = runtime.GetDirectXVersion(number);
    // Exactly the least number passes, and that is the number a usable driver gives.
    if (!answered || number < kLeastNumber) {
        showError("DirectX Version:", "Required DirectX 8.0 or latest");
        return false;
    }
    return true;
}
