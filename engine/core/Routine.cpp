/*
 * Supplies the clock, error logging and stepping for coroutine routines; a step checks the current
 * wait and resumes the body only once it is over.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>

namespace eng {

double routineNow() {
    return Time::time();
}
long long routineFrame() {
    return static_cast<long long>(Time::frameCount());
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine stopped by an unknown exception");
    }
}

bool Routine::step() {
    if (done()) return false;
    auto& p = h_.promise();
    if (p.child) {
        if (p.child->step()) return true;
        p.child.reset();
    } else if (p.ready) {
        if (!p.ready()) return true;
    }
    // Cleared before resuming, because the body's next co_await may store its own condition here,
    // which clearing afterwards would erase.
    p.ready = nullptr;
    h_.resume();
    return !h_.done();
}

} // namespace eng
