/*
 * Registers the walkthroughs' shared settings as an asset type with the engine.
 */
#include "game/campaign/tutorials/TutorialsConfig.h"

namespace greenhold {

REGISTER(TutorialsConfig);

} // namespace greenhold
