/*
 * Gets at a stored exception by rethrowing it, since an exception_ptr gives no direct access to
 * its object.
 */
#include "engine/task/Errors.h"

namespace engine {

std::string DescribeError(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine
