#pragma once

#include "engine/resources/basic_resource_manager.h"
#include "gui/screen.h"

#include <map>
#include <string>
#include <vector>

namespace Core {

namespace detail {

template <class T>
void AddResourceGroups(const ResourceMap<T>& map, std::map<std::string, std::vector<std::string>>& groups)
{
    for (const auto& [id, entry] : map) {
        std::vector<std::string>& ids = groups[entry.group];
        if (entry.heldByGroup) {
            ids.push_back(id);
        }
        if (!entry.group2.empty()) {
            std::vector<std::string>& ids2 = groups[entry.group2];
            if (entry.heldByGroup2) {
                ids2.push_back(id);
            }
        }
    }
}

} // namespace detail

// The developer view's picture of the resource manager's picture and
// animation tables: every group named by an entry (as its group or second
// group), in name order, with the ids that group holds in video memory.
template <class Objects>
std::vector<ResourceGroupView> ViewResourceGroups(const BasicResourceManager<Objects>& manager)
{
    std::map<std::string, std::vector<std::string>> groups;
    detail::AddResourceGroups(manager.GetTextures(), groups);
    detail::AddResourceGroups(manager.GetRectangleTextures(), groups);
    detail::AddResourceGroups(manager.GetFrameSequences(), groups);
    detail::AddResourceGroups(manager.GetBigTextures(), groups);
    detail::AddResourceGroups(manager.GetStripAnimations(), groups);
    std::vector<ResourceGroupView> view;
    for (auto& [name, ids] : groups) {
        view.push_back({name, std::move(ids)});
    }
    return view;
}

} // namespace Core
