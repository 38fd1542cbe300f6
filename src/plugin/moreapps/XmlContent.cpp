/*
 * Renders an entry's fields as one labelled text.
 */
#include "plugin/moreapps/XmlContent.h"

#include <sstream>

namespace BrelkPlugin::MoreApps {

std::string XmlContent::ToString() const {
    std::ostringstream s;
    // A stream starts with the global locale, which could print scale 0.15 as "0,15" or priority
    // 1000 as "1,000".
    s.imbue(std::locale::classic());
    s << "priority = " << priority << " scale = " << scale << " align = " << align
      << " button = " << buttonDownloadLink << " click = " << buttonClickLink;
    return s.str();
}

}  // namespace BrelkPlugin::MoreApps
