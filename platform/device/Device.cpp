/*
 * Asks SDL for the user's first preferred locale and hands web links to the system, reporting
 * refusals and failures on stderr.
 */
#include "platform/device/Device.h"

#include <SDL.h>

#include <iostream>

namespace eng {

Language Device::systemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    Language result = Language::English;
    if (locales && locales[0].language) {
        std::string lang = locales[0].language;
        if (lang == "ja") result = Language::Japanese;
    }
    SDL_free(locales);
    return result;
}

bool Device::openUrl(const std::string& url) {
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) {
        std::cerr << "not opening \"" << url << "\": only web addresses are opened\n";
        return false;
    }
    // Recorded before the headless check and before SDL is tried, so the list also holds addresses
    // that then failed to open.
    opened_.push_back(url);
    if (headless_) return true;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    std::cerr << "could not open " << url << ": " << SDL_GetError() << "\n";
    return false;
}

}  // namespace eng
