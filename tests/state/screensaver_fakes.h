#pragma once

// Recording stand-ins for what the game state's screensaver operations
// reach: the desktop settings and the layers, queue, resources and rain.

#include "platform/screensaver_settings.h"
#include "state/links.h"

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace state_test {

// Answers from its fields and writes down every change it is asked for as
// "command <text>", "active <0|1>" and "timeout <seconds>".
class RecordingScreensaverSettings : public Platform::ScreensaverSettings {
public:
    bool ReadInstallPath(std::string& folder) override
    {
        if (!hasInstallPath) {
            return false;
        }
        folder = installPath;
        return true;
    }
    std::string CurrentDirectory() override { return currentDirectory; }
    bool LauncherExists(const std::string& path, int& errorNumber) override
    {
        tested.push_back(path);
        if (files.count(path) != 0) {
            return true;
        }
        errorNumber = ENOENT;
        return false;
    }
    bool SetScreensaverCommand(const std::string& command) override
    {
        calls.push_back("command " + command);
        return true;
    }
    bool SetScreensaverActive(bool active) override
    {
        calls.push_back(std::string("active ") + (active ? "1" : "0"));
        return true;
    }
    bool HasScreensaverTimeout() override { return hasTimeout; }
    bool SetScreensaverTimeout(int seconds) override
    {
        calls.push_back("timeout " + std::to_string(seconds));
        return !timeoutFails;
    }

    bool hasInstallPath = false;
    std::string installPath;
    std::string currentDirectory = "/games/aquenor/data";
    std::set<std::string> files;
    bool hasTimeout = false;
    bool timeoutFails = false;
    std::vector<std::string> tested;
    std::vector<std::string> calls;
};

// Layers made of named widgets that answer from a table, and a journal of
// everything asked: "query <layer>/<widget> <publisher> <integer>",
// "send <layer>/<widget> <publisher> <data> <integer>", "put <publisher>
// <data>", "upload <group>", "release <group>", "rain <0|1>",
// "bolts <min> <max>" and "reset lightning".
class RecordingScreensaverLinks : public ScreensaverLinks {
public:
    void AddWidget(const std::string& layer, const std::string& widget)
    {
        layers.insert(layer);
        widgets.insert(layer + "/" + widget);
    }
    // The answer of a widget of "SSOptions" to a query with its integer.
    void Answer(const std::string& widget, const std::string& publisher, int integer, const std::string& data)
    {
        answers[widget + " " + publisher + " " + std::to_string(integer)] = data;
    }

    bool HasLayer(const std::string& layer) override { return layers.count(layer) != 0; }
    bool QueryWidget(const std::string& layer, const std::string& widget, const StateMessage& query,
        StateMessage& answer) override
    {
        const std::string key = widget + " " + query.publisher + " " + std::to_string(query.integer);
        journal.push_back("query " + layer + "/" + key);
        if (widgets.count(layer + "/" + widget) == 0) {
            return false;
        }
        answer = { widget, answers.count(key) != 0 ? answers[key] : "0", 0 };
        return true;
    }
    bool SendToWidget(const std::string& layer, const std::string& widget, const StateMessage& message) override
    {
        journal.push_back("send " + layer + "/" + widget + " " + message.publisher + " " + message.data + " "
            + std::to_string(message.integer));
        return widgets.count(layer + "/" + widget) != 0;
    }
    void PutMessage(const StateMessage& message) override
    {
        journal.push_back("put " + message.publisher + " " + message.data);
    }
    void UploadResourceGroup(const std::string& group) override { journal.push_back("upload " + group); }
    void ReleaseResourceGroup(const std::string& group) override { journal.push_back("release " + group); }
    void SetRainEnabled(bool enabled) override { journal.push_back(std::string("rain ") + (enabled ? "1" : "0")); }
    void SetRainBoltRange(int yMin, int yMax) override
    {
        journal.push_back("bolts " + std::to_string(yMin) + " " + std::to_string(yMax));
    }
    void ResetRainLightning() override { journal.push_back("reset lightning"); }

    std::set<std::string> layers;
    std::set<std::string> widgets;
    std::map<std::string, std::string> answers;
    std::vector<std::string> journal;
};

} // namespace state_test
