/*
 * Numbers objects from one atomic counter and marks their shared life token dead on destruction.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextId{1};
}

Object::Object() : instanceId_(g_nextId++), life_(std::make_shared<detail::Life>()) {}
Object::Object(const Object&, int) : Object() {}
Object::~Object() { life_->alive = false; }

}  // namespace engine
