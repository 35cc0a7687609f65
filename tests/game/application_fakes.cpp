/*
 * Defines the counters of the test widgets and registers each widget with the global widget
 * factory under its own tag.
 */
#include "tests/game/application_fakes.h"

#include "gui/factories.h"

namespace apptest {

int StubSplashes::updates = 0;
int StubSplashes::releases = 0;
std::vector<std::string> MessageProbe::received;

void RegisterStubSplashes()
{
    widgetFactory.Register({ "StubSplashes", &CreateWidgetOf<StubSplashes> });
}

void RegisterMessageProbe()
{
    widgetFactory.Register({ "MessageProbe", &CreateWidgetOf<MessageProbe> });
}

} // namespace apptest
