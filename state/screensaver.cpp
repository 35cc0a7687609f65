// The screensaver side of the game state: the options screen's exchange,
// the rotation of the stage backgrounds and the installation of the
// launcher as the desktop's screensaver.
#include "state/game_info.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "platform/screensaver_settings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kOptionsLayer = "SSOptions";
const char* const kBackgroundChooser = "ZCountries";
const char* const kStageBackground = "Background";
const char* const kLauncherName = "\\Aquenor Screensaver.scr";
constexpr int kRotationDraws = 20;
constexpr int kDefaultTimeoutSeconds = 60;

std::string StageLayerName(int stage)
{
    return "StageLayer_" + std::to_string(stage);
}

void LogMissingLinks(const std::string& operation)
{
    GetLog().Message(operation + ": no layers, resources or rain in this build; that part of the call does nothing");
}

// Not an error line: a layer may leave out a widget whose part of the game
// is not there yet, as the sample options leave out the background chooser.
void LogMissingWidget(const std::string& layer, const std::string& widget)
{
    GetLog().Message("Screensaver: no widget \"" + widget + "\" in the layer \"" + layer + "\"; it is skipped");
}

bool OptionsLayerThere(ScreensaverLinks& links)
{
    if (links.HasLayer(kOptionsLayer)) {
        return true;
    }
    LogError("Screensaver", std::string("No layer \"") + kOptionsLayer + "\": the screensaver options are not exchanged");
    return false;
}

// The widget's answer read as a decimal number; false, logged, when the
// widget is not there.
bool AskNumber(ScreensaverLinks& links, const std::string& widget, const StateMessage& query, int& number)
{
    StateMessage answer;
    if (!links.QueryWidget(kOptionsLayer, widget, query, answer)) {
        LogMissingWidget(kOptionsLayer, widget);
        return false;
    }
    number = StringToInt(answer.data);
    return true;
}

bool Tell(ScreensaverLinks& links, const std::string& layer, const std::string& widget, const StateMessage& message)
{
    if (links.SendToWidget(layer, widget, message)) {
        return true;
    }
    LogMissingWidget(layer, widget);
    return false;
}

void TellStageBackground(ScreensaverLinks& links, int stage, const std::string& what)
{
    const std::string layer = StageLayerName(stage);
    if (!links.HasLayer(layer)) {
        LogError("Screensaver", "No layer \"" + layer + "\": its background is not told \"" + what + "\"");
        return;
    }
    Tell(links, layer, kStageBackground, { what, std::to_string(stage) });
}

} // namespace

void GameInfo::ReadSSOptionsFromLayer()
{
    if (screensaverLinks == nullptr) {
        LogMissingLinks("ReadSSOptionsFromLayer");
        return;
    }
    ScreensaverLinks& links = *screensaverLinks;
    if (!OptionsLayerThere(links)) {
        return;
    }
    ScreensaverOptions& options = ssOptions;
    int answer = 0;
    if (AskNumber(links, "EnableScreensaver", { "GetState", "" }, answer)) {
        options.ssEnable = answer > 0;
    }
    // The chooser answers for all seven backgrounds or, missing, for none.
    for (int i = 0; i < kStageCount; ++i) {
        if (!AskNumber(links, kBackgroundChooser, { "GetBackgroundState", "", i }, answer)) {
            break;
        }
        options.backgroundEnabled[i] = answer > 0;
    }
    if (AskNumber(links, "RealTime", { "GetState", "" }, answer)) {
        options.timeMode = answer >= 1 ? ScreensaverOptions::RealTime : ScreensaverOptions::FastTime;
    }
    if (AskNumber(links, "EnableRain", { "GetState", "" }, answer)) {
        options.rainMode = answer > 0 ? ScreensaverOptions::Sometimes : ScreensaverOptions::Never;
    }
    if (AskNumber(links, "Music", { "GetPos", "" }, answer)) {
        options.musicVolume = answer;
    }
    if (AskNumber(links, "Environment", { "GetPos", "" }, answer)) {
        options.environmentVolume = answer;
    }
}

void GameInfo::SetSSOptionsToLayer()
{
    if (screensaverLinks == nullptr) {
        LogMissingLinks("SetSSOptionsToLayer");
        return;
    }
    ScreensaverLinks& links = *screensaverLinks;
    if (!OptionsLayerThere(links)) {
        return;
    }
    const ScreensaverOptions& options = ssOptions;
    Tell(links, kOptionsLayer, "EnableScreensaver", { "SetState", options.ssEnable ? "1" : "0" });
    for (int i = 0; i < kStageCount; ++i) {
        const char* what = options.backgroundEnabled[i] ? "EnableBackground" : "DisableBackground";
        if (!Tell(links, kOptionsLayer, kBackgroundChooser, { what, "", i })) {
            break;
        }
    }
    Tell(links, kOptionsLayer, "Music", { "SetPos", ToString(options.musicVolume) });
    Tell(links, kOptionsLayer, "Environment", { "SetPos", ToString(options.environmentVolume) });
    Tell(links, kOptionsLayer, "RealTime", { "SetState", options.timeMode == ScreensaverOptions::RealTime ? "1" : "0" });
    // Only Sometimes shows as on: Always cannot be chosen on this screen.
    Tell(links, kOptionsLayer, "EnableRain",
        { "SetState", options.rainMode == ScreensaverOptions::Sometimes ? "1" : "0" });
}

void GameInfo::UploadScreensaverBG()
{
    const float drift = 0.9f + RandomFloat(0.2f);
    cloudDriftFactor = RandomInt(2) == 0 ? drift : -drift;
    if (screensaverLinks == nullptr) {
        LogMissingLinks("UploadScreensaverBG");
        return;
    }
    ScreensaverLinks& links = *screensaverLinks;
    if (ssPrevStage >= 0) {
        const int stage = ssPrevStage + 1;
        links.ReleaseResourceGroup(StageLayerName(stage));
        TellStageBackground(links, stage, "SoundOff");
    }
    const int stage = ssNextStage + 1;
    TellStageBackground(links, stage, "SoundOn");
    links.UploadResourceGroup(StageLayerName(stage));
    // The bolts strike below the scenery's own skyline.
    if (ssNextStage == 6) {
        links.SetRainBoltRange(200, 300);
    } else if (ssNextStage == 5) {
        links.SetRainBoltRange(100, 200);
    } else {
        links.SetRainBoltRange(0, 100);
    }
}

void GameInfo::EnableScreensaver()
{
    SetActionStatValue("ScreenSaver", "1");
    ssOptions.ssEnable = true;
    UpdateInstallSSInfo();
}

void GameInfo::DisableScreensaver()
{
    SetActionStatValue("ScreenSaver", "0");
    ssOptions.ssEnable = false;
    UpdateInstallSSInfo();
}

void GameInfo::UpdateInstallSSInfo()
{
    InstallScreensaver(ssOptions.ssEnable && isAnyBackgroundSelected());
}

void GameInfo::InstallScreensaver(bool install)
{
    if (screensaverSettings == nullptr) {
        GetLog().Message("InstallScreensaver: no desktop settings in this build; the call does nothing");
        return;
    }
    Platform::ScreensaverSettings& settings = *screensaverSettings;
    // By default the launcher lies in the folder above the working one.
    const std::string current = settings.CurrentDirectory();
    const size_t cut = current.find_last_of("\\/");
    std::string launcher = (cut == std::string::npos ? current : current.substr(0, cut)) + kLauncherName;
    std::string installFolder;
    if (settings.ReadInstallPath(installFolder)) {
        launcher = installFolder + kLauncherName;
    }

    if (!install) {
        settings.SetScreensaverCommand("");
        settings.SetScreensaverActive(false);
        return;
    }
    const std::string path = NativePath(launcher);
    int error = 0;
    if (!settings.LauncherExists(path, error)) {
        GetLog().Plain(path);
        GetLog().Plain(std::to_string(error));
        return;
    }
    settings.SetScreensaverCommand(path);
    settings.SetScreensaverActive(true);
    // A time-out the user chose stays as it is.
    if (!settings.HasScreensaverTimeout() && !settings.SetScreensaverTimeout(kDefaultTimeoutSeconds)) {
        GetLog().Message("Can't set ScreenSaveTimeOut to 60");
    }
}

int GameInfo::ScreensaverStagesReached()
{
    // A stored stage past the last counts as the last.
    return std::min(getMaxStage(), kStageCount);
}

StateMessage GameInfo::RunNextScreensaverBG()
{
    // Before the first stage there is nothing to draw from.
    const int reached = ScreensaverStagesReached();
    if (reached <= 0) {
        return {};
    }
    const int enabled = GetEnabledSSBackgroundCount();
    int chosen = -1;
    for (int draw = 0; draw < kRotationDraws && chosen < 0; ++draw) {
        const int i = RandomInt(reached);
        if (ssOptions.backgroundEnabled[i] && (enabled <= 1 || i != ssBackgroundIndex)) {
            chosen = i;
        }
    }
    if (chosen < 0) {
        return {};
    }
    return ShowScreensaverBG(chosen);
}

StateMessage GameInfo::ShowScreensaverBG(int chosen)
{
    ssPrevStage = ssBackgroundIndex;
    ssNextStage = chosen;
    ssBackgroundIndex = chosen;
    ssCurrentStage = chosen + 1;
    const StateMessage message { "RunNextBackground", StageLayerName(chosen + 1) };
    if (screensaverLinks == nullptr) {
        LogMissingLinks("RunNextScreensaverBG");
    } else {
        screensaverLinks->SetRainEnabled(ssOptions.rainMode != ScreensaverOptions::Never);
        screensaverLinks->PutMessage(message);
    }
    return message;
}

StateMessage GameInfo::RunFirstScreensaverBG()
{
    ssBackgroundIndex = -1;
    const StateMessage first = RunNextScreensaverBG();
    if (!first.publisher.empty()) {
        return first;
    }
    // The draws can all miss where few of the stages reached are enabled
    // (one of seven: once in twenty-two starts), and the screensaver then
    // opened on the title, which no key or move ends. The first background
    // is then drawn from those that can be shown; only where there is none
    // does the title come, and the log says why.
    std::vector<int> shown;
    for (int i = 0; i < ScreensaverStagesReached(); ++i) {
        if (ssOptions.backgroundEnabled[i]) {
            shown.push_back(i);
        }
    }
    if (shown.empty()) {
        GetLog().Message("Screensaver: no background can be shown (stages reached: "
            + std::to_string(std::max(ScreensaverStagesReached(), 0)) + ", backgrounds enabled: "
            + std::to_string(GetEnabledSSBackgroundCount()) + ")");
        return {};
    }
    return ShowScreensaverBG(shown[RandomIndex(static_cast<unsigned>(shown.size()))]);
}

void GameInfo::ReleaseLastSS()
{
    if (screensaverLinks == nullptr) {
        LogMissingLinks("ReleaseLastSS");
        return;
    }
    screensaverLinks->ReleaseResourceGroup(StageLayerName(ssNextStage + 1));
}

void GameInfo::ResetRain()
{
    if (screensaverLinks == nullptr) {
        LogMissingLinks("ResetRain");
        return;
    }
    screensaverLinks->ResetRainLightning();
}
