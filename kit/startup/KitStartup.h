// The kit's start-up: the one place that brings the session's persistent state up. It runs once
// per running engine, before the first scene (the game's main, the browser build through it, the
// test fixtures and the benchmarks call it), so that every screen and manager finds the save
// record and the persistent managers already there and none of them starts anything itself.
#pragma once

namespace kestra {

class KitStartup {
  public:
    // Once per engine (GameManager::Initialized): makes a fresh record current, loads the save
    // file into it (creating it on a first start, resetting it when it was modified), brings up
    // the mode manager (which reconciles and saves the modes) and then the inventory manager
    // from their templates, or initializes the ones that exist already, lets the managers
    // follow the record whenever it is replaced later, and has the session record the level
    // request of each scene that loads with one.
    static void InitializeGame();

  private:
    // The managers that exist take the current (fresh) record's lists and seed them from their
    // configured defaults, so that they do not go on with lists the record no longer holds.
    static void SeedManagersFromDefaults();
};

}  // namespace kestra
