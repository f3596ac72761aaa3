/*
 * Keeps the offered cheats in the order they came and finds them by id from the newest back. An
 * entry counts only while its owner's stamp is current; stale ones are passed over and stay in the
 * list until the next `Add`. `Run` turns the text into an int to suit the cheat's form before
 * calling it.
 */
#include "game/core/cheats/Cheats.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Error.h"

namespace greenhold {
namespace {

std::optional<int> ParseValue(CheatForm form, std::string_view text) {
    // The 0 is a filler, since a button's function takes no parameter.
    if (form == CheatForm::Button) return text.empty() ? std::optional(0) : std::nullopt;
    if (form == CheatForm::Checkbox) {
        if (text.empty() || text == "on" || text == "true" || text == "1") return 1;
        if (text == "off" || text == "false" || text == "0") return 0;
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number that fits an int: "-5" passes, while "12a", "+5" and an
    // empty text do not.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

} // namespace

void Cheats::Add(Scope& owner, std::string id, CheatForm form, std::function<void(int)> run) {
    std::erase_if(_cheats, [](const Cheat& cheat) { return !cheat.Owner.IsCurrent(); });
    _cheats.push_back({owner.WorkStamp(), std::move(id), form, std::move(run)});
}

std::optional<CheatForm> Cheats::FormOf(std::string_view id) const {
    const Cheat* cheat = Find(id);
    return cheat ? std::optional(cheat->Form) : std::nullopt;
}

std::vector<std::string> Cheats::Ids() const {
    std::vector<std::string> ids;
    // An id is listed once, for the very entry that `Run` would pick; older namesakes and stale
    // entries fail the comparison.
    for (const Cheat& cheat : _cheats)
        if (Find(cheat.Id) == &cheat) ids.push_back(cheat.Id);
    return ids;
}

void Cheats::Run(std::string_view id, std::string_view value) const {
    const Cheat* cheat = Find(id);
    if (!cheat) throw Error("There is no cheat '{}' here; there are: {}", id, fmt::join(Ids(), ", "));
    const std::optional<int> number = ParseValue(cheat->Form, value);
    if (!number) throw Error("The cheat '{}' cannot take the value '{}'", id, value);
    // A copy, because a cheat may bring about new ones.
    std::function(cheat->Run)(*number);
}

// While two scenes overlap, the newer one's cheat is the one meant.
const Cheats::Cheat* Cheats::Find(std::string_view id) const {
    const auto found = std::find_if(_cheats.rbegin(), _cheats.rend(),
                                    [&](const Cheat& cheat) { return cheat.Id == id && cheat.Owner.IsCurrent(); });
    return found == _cheats.rend() ? nullptr : &*found;
}

} // namespace greenhold
