#pragma once
// The status of one interstitial that AdManager showed: Shown once the service put it on the screen,
// Closed once the service has reported it completed.
namespace BrelkPlugin::Ads {

class AdStatus {
public:
    bool Shown() const { return shown_; }
    bool Closed() const { return closed_; }

private:
    friend class AdManager;
    bool shown_ = false;
    bool closed_ = false;
};

}  // namespace BrelkPlugin::Ads
