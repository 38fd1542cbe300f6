#include "plugin/moreapps/XmlContentBottom.h"

namespace BrelkPlugin::MoreApps {

XmlContentBottom::XmlContentBottom(std::string imageLink, const std::string& clickLink)
    : buttonDownloadLink(std::move(imageLink)), buttonClickLink(clickLink + referrer) {}

std::string XmlContentBottom::ToString() const {
    return "button = " + buttonDownloadLink + " click = " + buttonClickLink;
}

}  // namespace BrelkPlugin::MoreApps
