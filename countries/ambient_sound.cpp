/*
 * Turns a country's ambient schedule text into AmbientSound entries and runs each entry frame by
 * frame. ReadAmbientSchedule collects the lines and groups them into entries. ParseScheduleLine
 * sorts each line into a section or a setting, and Apply stores each setting, using ParseValueList
 * for number lists. At run time SetState switches an entry on or off, and Update counts its timer
 * down against the hour. Update plays samples or fades looped tracks in and out through the sound
 * system, drawing each volume, pan and duration with RandomFromRanges.
 */
#include "countries/ambient_sound.h"

#include "countries/background_file.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/sound/sound_system.h"
#include "engine/system/paths.h"

#include <cctype>
#include <fstream>
#include <istream>

namespace Country {

namespace {

// The longest line the schedule reader takes; the rest of a longer one is
// cut off.
constexpr size_t kScheduleLineLength = 255;

// The day runs from 7:00 to 19:30, both included.
constexpr float kDayStart = 7.0f;
constexpr float kDayEnd = 19.5f;

bool IsKeyCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

} // namespace

// Commas alone split items, and a comma at the very end adds no item: "0.5/1,2," gives the ranges
// 0.5 to 1 and 2 to 2. A leading "-" is kept, so "-1/1" keeps its sign; a value with no key
// character or "-" gives an empty list.
RangeList ParseValueList(const std::string& value)
{
    RangeList ranges;
    size_t p = 0;
    while (p < value.size() && !IsKeyCharacter(value[p]) && value[p] != '-') {
        ++p;
    }
    while (p < value.size()) {
        const size_t comma = value.find(',', p);
        const size_t end = comma == std::string::npos ? value.size() : comma;
        const std::string item = value.substr(p, end - p);
        const size_t slash = item.find('/');
        ValueRange range;
        if (slash == std::string::npos) {
            range.min = range.max = StringToFloat(item);
        } else {
            range.min = StringToFloat(item.substr(0, slash));
            range.max = StringToFloat(item.substr(slash + 1));
        }
        ranges.push_back(range);
        if (comma == std::string::npos) {
            break;
        }
        p = comma + 1;
    }
    return ranges;
}

// RandomInt over the count picks one range. A plain number was stored with min equal to max, so
// picking it always returns that number.
float RandomFromRanges(const RangeList& ranges)
{
    if (ranges.empty()) {
        return 0.0f;
    }
    const ValueRange& range = ranges[static_cast<size_t>(RandomInt(static_cast<int>(ranges.size())))];
    if (range.min == range.max) {
        return range.min;
    }
    return range.min + RandomFloat(range.max - range.min);
}

// Only the first "=" splits key from value, so the value may hold more of them. For example "  pan
// = -1/1\r" gives the key "pan " and the value "-1/1".
ScheduleLine ParseScheduleSetting(const std::string& line)
{
    ScheduleLine parsed;
    size_t start = 0;
    while (start < line.size() && !IsKeyCharacter(line[start])) {
        ++start;
    }
    const size_t equals = line.find('=', start);
    if (start >= line.size() || equals == std::string::npos) {
        return parsed;
    }
    parsed.kind = ScheduleLine::Setting;
    // Blanks before "=" stay in the key, which then matches nothing.
    parsed.name = line.substr(start, equals - start);
    size_t last = line.size();
    // Any trailing characters that are not letters, digits or "_" are dropped. This removes a
    // carriage return or trailing blanks, but also a trailing "." or ")". A value made only of
    // such characters ends up empty.
    while (last > equals + 1 && !IsKeyCharacter(line[last - 1])) {
        --last;
    }
    size_t first = equals + 1;
    while (first < last && (line[first] == ' ' || line[first] == '\t')) {
        ++first;
    }
    parsed.value = line.substr(first, last - first);
    return parsed;
}

// Any "[" followed later by "]" with text between makes a section, wherever it stands, so "a=[b]"
// is the section "b". A line with "[]" or with no brackets is read as a setting.
ScheduleLine ParseScheduleLine(const std::string& line)
{
    const size_t open = line.find('[');
    if (open != std::string::npos) {
        const size_t close = line.find(']', open + 1);
        if (close != std::string::npos && close > open + 1) {
            ScheduleLine parsed;
            parsed.kind = ScheduleLine::Section;
            parsed.name = line.substr(open + 1, close - open - 1);
            return parsed;
        }
    }
    return ParseScheduleSetting(line);
}

// Keys match only exactly and in lower case. A "type" other than 0, 1 or 2 leaves hours as it was,
// which is kDayOnly for a new entry.
void AmbientSound::Apply(const std::string& key, const std::string& value)
{
    if (key == "volume") {
        volume = ParseValueList(value);
    } else if (key == "pan") {
        pan = ParseValueList(value);
    } else if (key == "pause") {
        pause = ParseValueList(value);
    } else if (key == "delay") {
        delay = ParseValueList(value);
    } else if (key == "playtime") {
        playtime = ParseValueList(value);
    } else if (key == "loop") {
        loop = StringToBoolFlag(value);
    } else if (key == "fade") {
        fade = StringToFloat(value);
    } else if (key == "type") {
        // The file counts 0 any hour, 1 day, 2 night.
        switch (StringToInt(value)) {
        case 0:
            hours = kAnyHour;
            break;
        case 1:
            hours = kDayOnly;
            break;
        case 2:
            hours = kNightOnly;
            break;
        default:
            break;
        }
    }
}

// Switching on restarts the countdown from a random delay. Switching off fades out only a looped
// track that is playing; nothing is done for samples or for any other state.
void AmbientSound::SetState(int newState, Sound::SoundSystemImpl& sound)
{
    state = newState;
    if (newState == kAmbientOn) {
        timer = RandomFromRanges(delay);
        playing = false;
    } else if (newState == kAmbientOff && loop && playing) {
        playing = false;
        sound.FadeOutTrack(name, fade);
    }
}

// Day-only sounds are out of hours before 7:00 and after 19:30, so 20:00 is out. Night-only sounds
// are out strictly between the two, so 7:00 and 19:30 themselves count as night.
bool AmbientSound::IsOutOfHours(float hour) const
{
    if (hours == kDayOnly) {
        return hour > kDayEnd || hour < kDayStart;
    }
    if (hours == kNightOnly) {
        return hour > kDayStart && hour < kDayEnd;
    }
    return false;
}

void AmbientSound::Stop(Sound::SoundSystemImpl& sound)
{
    playing = false;
    timer = RandomFromRanges(pause);
    sound.FadeOutTrack(name, fade);
}

// A sample plays each time the timer drops below zero, with a fresh pan and volume, and the timer
// then restarts from a pause. A looped track alternates between playing and resting. With playtime
// "20/40" and pause "5/10" it plays 20 to 40 seconds, fades out, rests 5 to 10 seconds and fades
// in again.
void AmbientSound::Update(float dt, float hour, Sound::SoundSystemImpl& sound)
{
    if (IsOutOfHours(hour)) {
        if (loop && playing) {
            Stop(sound);
        }
        return;
    }
    // A sound switched off stays silent until it is switched on again, as
    // one never switched on does.
    if (state != kAmbientOn) {
        return;
    }
    if (!loop) {
        timer -= dt;
        if (timer < 0.0f) {
            timer = RandomFromRanges(pause);
            sound.SetSamplePan(name, RandomFromRanges(pan));
            sound.PlaySampleScaled(name, RandomFromRanges(volume));
        }
        return;
    }
    // A track that drew a negative playtime skips the countdown while it plays, until it is out of
    // hours or switched off.
    if (endless && playing) {
        return;
    }
    timer -= dt;
    if (timer >= 0.0f) {
        return;
    }
    if (playing) {
        Stop(sound);
        return;
    }
    playing = true;
    timer = RandomFromRanges(playtime);
    if (timer < 0.0f) {
        endless = true;
    }
    sound.SetTrackPan(name, RandomFromRanges(pan));
    sound.FadeInTrack(name, fade, true);
    sound.SetTrackScale(name, RandomFromRanges(volume));
}

// All lines are read and cut first, and they are counted from 1 for the log; an empty stream gives
// no sounds. Lines before the first section are skipped. Each section makes one entry named by its
// bracketed text, and a repeated key overwrites the earlier value.
std::vector<AmbientSound> ReadAmbientSchedule(std::istream& in, const std::string& fileName)
{
    const DataPlace file(fileName, "");
    std::vector<std::string> lines;
    std::string text;
    while (std::getline(in, text)) {
        if (text.size() > kScheduleLineLength) {
            file.Below("line " + ToString(static_cast<int>(lines.size()) + 1))
                .Fault("longer than " + ToString(static_cast<int>(kScheduleLineLength)) + " characters: cut there");
            text.resize(kScheduleLineLength);
        }
        lines.push_back(text);
    }
    std::vector<AmbientSound> sounds;
    size_t i = 0;
    ScheduleLine line;
    while (i < lines.size() && (line = ParseScheduleLine(lines[i])).kind != ScheduleLine::Section) {
        ++i;
    }
    while (i < lines.size()) {
        AmbientSound sound;
        sound.name = line.name;
        // The pre-increment steps past the section line. The loop stops on the next section line
        // and leaves it in line, where it names the next entry.
        while (++i < lines.size() && (line = ParseScheduleLine(lines[i])).kind != ScheduleLine::Section) {
            if (line.kind == ScheduleLine::Setting) {
                sound.Apply(line.name, line.value);
            }
        }
        if (i < lines.size()) {
            // The line that starts the next entry is also taken as a
            // setting of this one, as the schedules have always been read.
            const ScheduleLine ending = ParseScheduleSetting(lines[i]);
            if (ending.kind == ScheduleLine::Setting) {
                sound.Apply(ending.name, ending.value);
            }
        }
        sounds.push_back(sound);
    }
    return sounds;
}

std::vector<AmbientSound> ReadAmbientScheduleFile(const std::string& fileName)
{
    std::ifstream in(NativePath(fileName));
    if (!in) {
        return {};
    }
    return ReadAmbientSchedule(in, fileName);
}

} // namespace Country
