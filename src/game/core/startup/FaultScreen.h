#pragma once

#include <string>

namespace greenhold {

// Put over everything when the game cannot go on because its content is broken, so that whoever runs it reads what
// is wrong and where, instead of waiting at a black screen. It is built without the content, which may be what failed.
// Logs the fault as an error. Only the first fault of a run is shown.
void ShowFaultScreen(const std::string& fault);

} // namespace greenhold
