#pragma once
// A record of calls for the tests of call orders (life cycles, routines, dispatchers, entities): each
// call adds a line; Take hands over the lines so far and forgets them.
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class Journal {
public:
    std::vector<std::string> calls;

    void Add(std::string s) { calls.push_back(std::move(s)); }
    // The calls so far, forgetting them.
    std::vector<std::string> Take() {
        auto out = std::move(calls);
        calls.clear();
        return out;
    }
};

}  // namespace testsupport
