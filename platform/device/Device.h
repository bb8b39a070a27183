#pragma once
// Facts about the device the game runs on.
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class Language { English, Japanese };
enum class PlatformKind { Android, IOS, Other };

class Device {
public:
    Language language() const { return language_; }
    void setLanguage(Language l) { language_ = l; }
    bool isJapanese() const { return language_ == Language::Japanese; }
    PlatformKind platform() const { return platform_; }
    void setPlatform(PlatformKind p) { platform_ = p; }

    // The system's preferred language: Japanese when its first preference is "ja".
    static Language systemLanguage();

    // Opens a web page in the browser. Only http and https addresses are opened; headless the
    // request is only recorded. False when the page was not opened (not a web address, or no
    // browser took it), so the caller can say so.
    bool openUrl(const std::string& url);
    void setHeadless(bool h) { headless_ = h; }
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // The record carried over from an earlier run of the game (the driver's restart).
    void keepOpenedUrls(std::vector<std::string> urls) { opened_ = std::move(urls); }

private:
    Language language_ = Language::English;
    PlatformKind platform_ = PlatformKind::Other;
    bool headless_ = false;
    std::vector<std::string> opened_;
};

}  // namespace eng
