#pragma once

// The ambient sounds of a country background, read from its schedule file
// (the country's name with ".txt"): short samples repeated after random
// pauses and looped tracks that fade in, play a while and fade out, each by
// day, by night or at any hour.
//
// The file is plain text. "[name]" starts the entry of a sound; "key=value"
// lines set it (volume, pan, pause, delay, playtime: lists of values and
// "min/max" ranges; loop; fade; type 0 any hour, 1 day, 2 night).

#include <iosfwd>
#include <string>
#include <vector>

namespace Sound {
class SoundSystemImpl;
}

namespace Country {

struct ValueRange {
    float min = 0.0f;
    float max = 0.0f;
};
using RangeList = std::vector<ValueRange>;

// Items separated by ",", each a number or "min/max", from the first
// letter, digit, "_" or "-" of the text (so a leading "." is lost: ".5"
// reads 5); unreadable numbers read 0.
RangeList ParseValueList(const std::string& value);
// A range chosen at random, then a value in it ([min, max), or min when
// both are equal); 0 for an empty list.
float RandomFromRanges(const RangeList& ranges);

// What a schedule line is: a section line with its name, a setting with its
// key and value, or nothing.
struct ScheduleLine {
    enum Kind { Other, Section, Setting };
    Kind kind = Other;
    std::string name; // the section's name or the setting's key
    std::string value;
};
ScheduleLine ParseScheduleLine(const std::string& line);
// The line read as a setting only, section or not.
ScheduleLine ParseScheduleSetting(const std::string& line);

// Which hours a sound plays in.
enum AmbientHours { kNightOnly = 0, kDayOnly = 1, kAnyHour = 2 };
// Switching: never switched on yet, on, off.
enum AmbientState { kAmbientOff = 1, kAmbientOn = 2, kAmbientNeverOn = 3 };

struct AmbientSound {
    // A setting line of the sound's entry; other keys are ignored.
    void Apply(const std::string& key, const std::string& value);
    // On re-arms the timer with a delay; off fades a playing loop out.
    void SetState(int newState, Sound::SoundSystemImpl& sound);
    // dt: seconds; hour 0..24.
    void Update(float dt, float hour, Sound::SoundSystemImpl& sound);
    bool IsOutOfHours(float hour) const;

    std::string name;
    RangeList volume;
    RangeList pan;
    RangeList pause;
    RangeList delay;
    RangeList playtime;
    float fade = 1.0f;
    float timer = 0.0f;
    bool endless = false;
    bool loop = false;
    bool playing = false;
    int hours = kDayOnly;
    int state = kAmbientNeverOn;

private:
    void Stop(Sound::SoundSystemImpl& sound);
};

// Reads a schedule. A line longer than 255 characters is cut there (logged,
// naming the file and the line); fileName names the file in such lines.
std::vector<AmbientSound> ReadAmbientSchedule(std::istream& in, const std::string& fileName);
// The schedule file of the working folder; a missing file gives no sounds
// and no log line.
std::vector<AmbientSound> ReadAmbientScheduleFile(const std::string& fileName);

} // namespace Country
