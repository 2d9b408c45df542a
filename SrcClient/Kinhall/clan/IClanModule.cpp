/*
 * Keeps one plain pointer to the running module, without owning it.
 */
#include "SrcClient/Kinhall/clan/IClanModule.h"

namespace {

IClanModule* g_runningModule = nullptr;

}  // namespace

IClanModule* RunningClanModule() { return g_runningModule; }

void SetRunningClanModule(IClanModule* module) { g_runningModule = module; }
