/*
 * Throws the error for a Ref used without a live target.
 */
#include "engine/base/Ref.h"

#include "engine/base/Error.h"

namespace greenhold {

void ThrowMissingObject(TypeId type) {
    throw MissingObject("The {} is missing or has been destroyed", type.Name());
}

} // namespace greenhold
