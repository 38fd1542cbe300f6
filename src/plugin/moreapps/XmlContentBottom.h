#pragma once
// One "Bottom" entry of the cross-promotion list: an icon of the strip and the address its tap opens,
// which carries the referrer suffix.
#include <string>

namespace BrelkPlugin::MoreApps {

class XmlContentBottom {
public:
    static constexpr const char* referrer = "&referrer=utm_source%3D%26utm_medium%3Dicon_style";

    XmlContentBottom(std::string imageLink, const std::string& clickLink);

    std::string buttonDownloadLink;  // "Imagelink"
    std::string buttonClickLink;     // "ImageClicklink" followed by the referrer suffix, unchanged

    // "button = B click = C"
    std::string ToString() const;
};

}  // namespace BrelkPlugin::MoreApps
