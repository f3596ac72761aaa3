#pragma once

namespace greenhold {

// What a settlement waits for before any of its services loads a save: in developer mode, the download of another
// game's saves may still be replacing the files.
class IDevSavesGate {
public:
    virtual ~IDevSavesGate() = default;
    virtual bool Ready() const = 0;
};

} // namespace greenhold
