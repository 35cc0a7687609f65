/*
 * Logs, in Russian, the resource manager's error for an id it cannot find.
 */
#include "engine/resources/resource_log.h"

#include "engine/system/log.h"

namespace Core {

void LogResourceMiss(const std::string& id)
{
    LogError("Ошибка ResourceManager", "Ресурс " + id + " не найден!");
}

} // namespace Core
