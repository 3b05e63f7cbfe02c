/*
 * Gives each new object an atomically counted id and a lifetime token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int32_t> gNextId{1};
}

Object::Object() : instanceId_(gNextId.fetch_add(1)), life_(std::make_shared<char>(0)) {}

}  // namespace engine
