#include "engine/system/crash_filter.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <cstring>
#include <string>
#include <unistd.h>

void InstallCrashFilter()
{
    Platform::InstallCrashHandler(&CrashFilter);
}

const char* CrashKind(uint32_t code)
{
    switch (code) {
    case Platform::ExceptionCode::AccessViolation:
        return "Access violation!";
    case Platform::ExceptionCode::InPageError:
        return "In page error!";
    case Platform::ExceptionCode::IntegerDivideByZero:
        return "Divide by zero!";
    case Platform::ExceptionCode::StackOverflow:
        return "Stack overflow!";
    default:
        return "Unhandled exception!";
    }
}

namespace {

// "Log/crash.dmp" below the base folder. The report may run while the
// allocator holds its lock, or while the process ends and the program's
// strings are gone: the path is made in place, in plain data that needs no
// place among the ordered process-wide objects, from the data folder's
// plain copy.
Platform::FixedText g_dumpPath;

const char* DumpPath()
{
    g_dumpPath = Platform::FixedText();
    const char* dataFolder = PathUtils::DataFolderText();
    if (dataFolder[0] != '\0') {
        g_dumpPath.Add(dataFolder);
    } else {
        char folder[4096];
        if (getcwd(folder, sizeof(folder)) != nullptr) {
            g_dumpPath.Add(folder);
            if (folder[0] == '\0' || folder[std::strlen(folder) - 1] != '/') {
                g_dumpPath.Add("/");
            }
        }
    }
    g_dumpPath.Add("Log/crash.dmp");
    g_dumpPath.Replace('\\', '/');
    return g_dumpPath.Text();
}

} // namespace

void CrashFilter(const Platform::CrashInfo& info)
{
    Log& log = GetLog();
    log.CrashError("FATAL ERROR", CrashKind(info.code));
    log.CrashPlain("Exception information");
    Platform::FixedText line;
    // The address is written with all the digits of a pointer.
    line.Add("Exception adress : ");
    line.AddUnsigned(info.address, 16, static_cast<int>(2 * sizeof(void*)));
    log.CrashPlain(line.Text());
    line = Platform::FixedText();
    line.Add("Exception flags : ");
    line.AddUnsigned(info.flags);
    log.CrashPlain(line.Text());
    line = Platform::FixedText();
    line.Add("Exception code : ");
    line.AddUnsigned(info.code);
    log.CrashPlain(line.Text());
    WriteMinidump(info);
}

bool WriteMinidump(const Platform::CrashInfo& info)
{
    const char* path = DumpPath();
    int error = 0;
    const Platform::DumpResult result = Platform::WriteCrashDump(path, info, &error);
    Platform::FixedText line;
    switch (result) {
    case Platform::DumpResult::Created:
        line.Add("Minidump has been created: ");
        line.Add(path);
        GetLog().CrashPlain(line.Text());
        return true;
    case Platform::DumpResult::OpenFailed:
        line.Add("Minidump hasn't created: ");
        break;
    case Platform::DumpResult::WriteFailed:
        line.Add("Minidump hasn't been created: ");
        break;
    }
    line.Add(path);
    line.Add(". Error: ");
    line.AddUnsigned(static_cast<uint64_t>(error));
    GetLog().CrashPlain(line.Text());
    return false;
}
