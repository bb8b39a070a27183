#include <dlfcn.h>

#include "platform/audio/Audio.h"

namespace eng {

namespace {

// libasound's error handler has this shape; its messages are dropped.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundLibrary() {
#ifdef __EMSCRIPTEN__
    return;  // a browser's sound needs no libasound, and the page cannot load libraries
#endif
    // SDL loads libasound itself when it looks for a device, and libasound then prints a line
    // for every configuration it fails to find: on a machine without a card, eight lines before
    // the game's own. Loading it first (SDL gets the same copy) lets us take its messages; what
    // went wrong still reaches us through SDL's error text. No libasound, nothing to quieten.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(dropAlsaMessage);
    // Kept loaded for the rest of the run: unloading would forget the handler.
}

}  // namespace eng
