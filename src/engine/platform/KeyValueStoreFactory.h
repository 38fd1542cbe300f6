#pragma once
// Opens the stores behind the preferences. The program installs one with its platform services
// (Platform::Install); PlayerPrefs::Open asks it for the store at a location.
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace engine {

class KeyValueStoreFactory {
public:
    struct Opened {
        std::unique_ptr<KeyValueStore> store;  // set when outcome is Ok
        StoreOutcome outcome;
    };

    virtual ~KeyValueStoreFactory() = default;
    // Opens the store at location (on the desktop, a file path; in a browser, a storage name),
    // creating an empty one when there is none. Damaged when something is there that is not a sound
    // store of ours: nothing is changed then, and MoveAside makes room for a fresh store.
    virtual Opened Open(const std::string& location) = 0;
    // Moves what is at location out of the way, kept for inspection, so that the next Open starts a
    // fresh store; movedTo names where it went.
    virtual StoreOutcome MoveAside(const std::string& location, std::string& movedTo) = 0;
};

}  // namespace engine
