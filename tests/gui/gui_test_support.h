#pragma once

// Widgets, a script link and layer files for the tests of layers, the GUI
// manager and the factories.

#include "gui/factories.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/widget.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

using Journal = std::vector<std::string>;

// Every probe widget writes what happens to it here while a test runs.
Journal& TheJournal();
// The entries that end with ":" + what, in order.
Journal Entries(const std::string& what);

// A widget of the layer-file tag "Probe". It reads "x", "y" (counted from
// the top, as layer files give them), "w", "h" and "label"; with
// refuse="true" its own press handling takes nothing. Everything it is
// asked to do goes to the journal as "<name>:<what>".
class ProbeWidget : public Widget {
public:
    ProbeWidget(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void MouseDoubleClick(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // Answers with its name and "answer to <publisher>".
    Message QueryState(const Message& message) override;

    const std::string& GetLabel() const { return m_label; }

private:
    void Record(const std::string& what) const;

    std::string m_label;
    bool m_refuse = false;
};

// Registers "Probe" with the global widget factory (once for the process).
void RegisterProbe();

// A script link that records its calls as "file <path>",
// "<function>(<publisher>,<data>)", "call <function>", "int <function>",
// "<function>(<number>)" and "error <function>: <text>". The integer calls
// answer intResult, or raise the text that failures holds for the function.
class RecordingScriptLink : public GUI::ScriptLink {
public:
    void DoFile(const std::string& path) override { calls.push_back("file " + path); }
    void CallHandler(const std::string& function, const Message& message) override
    {
        calls.push_back(function + "(" + message.getPublisher() + "," + message.getData() + ")");
    }
    void CallFunction(const std::string& function) override { calls.push_back("call " + function); }
    int CallIntFunction(const std::string& function) override
    {
        calls.push_back("int " + function);
        RaiseIfFailing(function);
        return intResult;
    }
    void CallFunctionWithInt(const std::string& function, int argument) override
    {
        calls.push_back(function + "(" + std::to_string(argument) + ")");
        RaiseIfFailing(function);
    }
    void LogCallError(const std::string& function, const std::string& text) override
    {
        calls.push_back("error " + function + ": " + text);
    }

    Journal calls;
    int intResult = 0;
    std::map<std::string, std::string> failures;

private:
    void RaiseIfFailing(const std::string& function) const
    {
        auto it = failures.find(function);
        if (it != failures.end()) {
            throw GUI::ScriptError(it->second);
        }
    }
};

// A "Layer" element parsed from text, kept alive with its document.
class LayerElement {
public:
    explicit LayerElement(const std::string& xml);
    const tinyxml2::XMLElement* Get() const { return m_document.RootElement(); }

private:
    tinyxml2::XMLDocument m_document;
};

// Builds a layer from the text of its "Layer" element.
std::unique_ptr<Layer> MakeLayer(const std::string& xml);

// Installs the probe type and a recording script link, starts every test
// with an empty journal and message queue, and puts everything back after.
class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingScriptLink script;
};

} // namespace guitest
