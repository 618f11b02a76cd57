// Event sounds: short sound files played in the background by the desktop's
// event-sound service (libcanberra), which, unlike the toolkit's OSS player,
// reports when a sound cannot be played. Tests install a fake (platform/fake).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zplat {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound file at path (absolute) as sound number id and returns at
    // once; false (reason in error) when it could not be started. Once the system
    // is known to have no sound device, nothing more is tried.
    virtual bool Play(unsigned id, const std::string& path, std::string& error) = 0;
    // What the sound library said since the last call, oldest first: messages it
    // would otherwise print on standard error.
    virtual std::vector<std::string> TakeMessages() { return {}; }
};

// The player in use: libcanberra unless a test installed another.
SoundPlayer& GetSoundPlayer();
// Installs player (owned); nullptr restores libcanberra.
void SetSoundPlayer(std::unique_ptr<SoundPlayer> player);

} // namespace zplat
