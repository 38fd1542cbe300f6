#pragma once
// A mask of kind bits (see ID): the kinds of entity an object offers itself to, or hovers over.
#include <cstdint>
#include <initializer_list>

class IFilter {
public:
    int64_t mask = 0;

    void Reset();
    // ORs every id into the mask.
    void AddInteractors(std::initializer_list<int64_t> ids);
    // Clears every id's bits from the mask.
    void RemoveInteractors(std::initializer_list<int64_t> ids);
    // Whether the mask and id share at least one bit.
    bool IsMatch(int64_t id) const;
    bool IsEmpty() const;
};
