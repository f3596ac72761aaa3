#pragma once

#include "engine/async/Task.h"
#include "engine/base/Global.h"

namespace greenhold {

// The scope of routines that belong to no object and so outlast scene loads:
// `RoutineRunner::StartRoutine(Spawn(RoutineRunner::Instance()))`. One for the run, made on first use.
class RoutineRunner : public Scope {
public:
    static Scope* Instance() { return &Global<RoutineRunner>(); }
    static Task<> StartRoutine(const Task<>& routine) { return routine.Within(Instance()); }
    static void StopRoutine(const Task<>& routine) { routine.Cancel(); }
};

} // namespace greenhold
