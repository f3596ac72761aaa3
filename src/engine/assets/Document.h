#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"

namespace greenhold {

// Throws `DataError`.
Value ParseYaml(const std::string& text, const std::string& fileName);

// Resolves the ways in which content avoids saying a thing twice, in any map at any depth:
//   like: path      start from that asset, and merge this map over it; `~` removes what was inherited
//   params: {a: 1}  at an asset's root, declares `$a` and its default; `${a}` also works inside a text
//   with: {a: 2}    beside `like`, gives parameters their values
Value ExpandDocument(const Value& source, const std::function<const Value*(const std::string& path)>& findSource);

} // namespace greenhold
