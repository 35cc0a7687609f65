#pragma once

#include <string>

namespace Core {

// The resource manager's error for an id it does not hold.
void LogResourceMiss(const std::string& id);

} // namespace Core
