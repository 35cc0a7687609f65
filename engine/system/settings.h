#pragma once

#include <string>

// settings.ini: lines of a key, "=" and a value, read by position. Line 1
// moves the working folder when its key is "path"; lines 3, 4 and 6 give the
// values below; lines 2 and 5 are read and not used. A missing or unreadable
// line keeps its default. The lines after the sixth are read by their keys.
struct Settings {
    int splashCount = 0; // line 3: branding splash pictures
    bool convertedImages = false; // line 4: pictures are read from their converted JPEG forms
    bool clearLog = true; // line 6: the log starts empty
    // "DebugAccessCode": a player of this exact name may use the developer
    // shortcuts of the levels. Empty (or no such line): nobody may.
    std::string debugAccessCode;
    // Why the folder line 1 names was not entered (it is not there, or is
    // no folder); empty when it was, or when line 1 names none. The log is
    // not open while the file is read: the entry logs it afterwards.
    std::string pathProblem;

    // The developer name, read once at start.
    const std::string& DebugAccessCode() const { return debugAccessCode; }
};

// Splits a line into key and value. The key is the first run of letters,
// digits and "_"; the value starts after the following "=" and any blanks and
// "=" right after it, and runs to the end of the line. True when there is a
// value.
bool ParseSettingsLine(const std::string& line, std::string& key, std::string& value);

// Reads the file (normally "settings.ini" in the working folder), changes the
// working folder when line 1 says so, and stores the values where
// GetSettings() gives them. A file that cannot be opened leaves every
// default. Nothing is reported: the log is not open yet; a folder that could
// not be entered is noted in pathProblem.
const Settings& LoadSettings(const std::string& fileName = "settings.ini");

// The settings the program runs with.
const Settings& GetSettings();
