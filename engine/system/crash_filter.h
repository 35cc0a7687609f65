#pragma once

#include "platform/crash_handler.h"

#include <cstdint>

// What the program does when it fails beyond recovery: it writes the kind and
// place of the failure to the log, writes "Log/crash.dmp" in the base folder
// and ends.

// Makes CrashFilter the report of every fatal signal and of std::terminate.
void InstallCrashFilter();

// The report: the "FATAL ERROR" line with the kind, the address, flags and
// code lines, then the dump. Ending the process is left to the caller. It
// allocates nothing and uses no stream, so that a failure inside the
// allocator or the C library cannot hang it.
void CrashFilter(const Platform::CrashInfo& info);

// "Access violation!", "In page error!", "Divide by zero!", "Stack overflow!"
// or, for any other code, "Unhandled exception!".
const char* CrashKind(uint32_t code);

// Writes the dump and logs whether it was created.
bool WriteMinidump(const Platform::CrashInfo& info);
