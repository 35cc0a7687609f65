/*
 * Writes a crash report to the program's log, then a minidump file, when the process crashes.
 * InstallCrashFilter hands CrashFilter to the platform's crash handler. On a crash, CrashFilter
 * logs a red title naming the kind of fault, then the address, flags and code as plain lines, and
 * only then asks WriteMinidump for the dump. Because the dump comes last, a failed dump still
 * leaves the report in the log.
 */
#include "engine/app/crash_filter.h"

#include "engine/app/log.h"
#include "engine/app/paths.h"

#include <cinttypes>
#include <cstdio>
#include <string>

void InstallCrashFilter()
{
    Platform::InstallCrashHandler(&CrashFilter);
}

// Only the four listed codes get their own title; any other code falls to the generic one.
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

void CrashFilter(const Platform::CrashInfo& info)
{
    Log& log = GetLog();
    log.Error("FATAL ERROR", CrashKind(info.code));
    log.Plain("Exception information");
    // The address is written with all the digits of a pointer.
    char address[32];
    // The width is passed as an int, twice the pointer's size in bytes, with zero padding. With
    // 8-byte pointers it is 16 digits, so 0x1F40 prints as 0000000000001F40.
    std::snprintf(address, sizeof(address), "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)), info.address);
    log.Plain(std::string("Exception adress : ") + address);
    log.Plain("Exception flags : " + std::to_string(info.flags));
    log.Plain("Exception code : " + std::to_string(info.code));
    WriteMinidump(info);
}

bool WriteMinidump(const Platform::CrashInfo& info)
{
    const std::string path = NativePath(PathUtils::GetBaseFolder() + "Log/crash.dmp");
    int error = 0;
    // Returns true only when the dump was created. WriteFailed and any result not listed fall
    // through to the message after the switch.
    switch (Platform::WriteCrashDump(path, info, &error)) {
    case Platform::DumpResult::Created:
        GetLog().Plain("Minidump has been created: " + path);
        return true;
    case Platform::DumpResult::OpenFailed:
        GetLog().Plain("Minidump hasn't created: " + path + ". Error: " + std::to_string(error));
        return false;
    case Platform::DumpResult::WriteFailed:
        break;
    }
    GetLog().Plain("Minidump hasn't been created: " + path + ". Error: " + std::to_string(error));
    return false;
}
