/*
 * Defines the single process-wide artefactCatalogue and its defaulted constructor and destructor.
 */
#include "state/artefact_catalogue.h"

#include "engine/core/global_order.h"

ArtefactCatalogue artefactCatalogue AQN_GLOBAL(ArtefactCatalogue);

ArtefactCatalogue::ArtefactCatalogue() = default;
ArtefactCatalogue::~ArtefactCatalogue() = default;
