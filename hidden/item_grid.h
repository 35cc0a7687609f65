#pragma once

#include "engine/core/value_types.h"

#include <string>

class AssemblingGrid;

// What the findable items need of the assembling grid: where an element
// lands, the point it turns about, and being told that it arrived or that
// it was found before.
class ItemGrid {
public:
    virtual ~ItemGrid() = default;
    virtual Point GetElementPosition(const std::string& artefact, int element) const = 0;
    virtual Point GetElementCentre(const std::string& artefact, int element) const = 0;
    virtual void AddElement(const std::string& artefact, int element) = 0;
    virtual void PlaceElement(const std::string& artefact, int element) = 0;
};

// The level's assembling grid in that role.
class AssemblingItemGrid : public ItemGrid {
public:
    explicit AssemblingItemGrid(AssemblingGrid& grid) : m_grid(grid) {}
    Point GetElementPosition(const std::string& artefact, int element) const override;
    Point GetElementCentre(const std::string& artefact, int element) const override;
    void AddElement(const std::string& artefact, int element) override;
    void PlaceElement(const std::string& artefact, int element) override;

private:
    AssemblingGrid& m_grid;
};
