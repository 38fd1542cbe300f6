#include "interaction/core/IFilter.h"

void IFilter::Reset() {
    mask = 0;
}

void IFilter::AddInteractors(std::initializer_list<int64_t> ids) {
    for (int64_t id : ids) mask |= id;
}

void IFilter::RemoveInteractors(std::initializer_list<int64_t> ids) {
    for (int64_t id : ids) mask &= ~id;
}

bool IFilter::IsMatch(int64_t id) const {
    return (mask & id) != 0;
}

bool IFilter::IsEmpty() const {
    return mask == 0;
}
