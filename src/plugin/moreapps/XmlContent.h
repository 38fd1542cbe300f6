#pragma once
// One "Img" entry of the cross-promotion list: an entry for the corner button.
#include <string>

namespace BrelkPlugin::MoreApps {

class XmlContent {
public:
    int priority = 0;                // weight of the entry: how many of the rotation's slots it has
    float scale = 0;                 // side of the button as a fraction of the screen height
    std::string align;               // "topleft", "topright", "bottomleft" or "bottomright"
    std::string buttonDownloadLink;  // "Imagelink": the button's picture
    std::string buttonClickLink;     // "ImageClicklink": the promotional page

    // "priority = P scale = S align = A button = B click = C"
    std::string ToString() const;
};

}  // namespace BrelkPlugin::MoreApps
