#pragma once

// The phone builds' package: Android's application id and iOS's bundle identifier are both this name. The
// store links find the client by it (the Android store's "id", the Apple lookup's "bundleId"), so a phone
// build that is signed under another name must change it here too.
class PhonePackage
{
public:
    static constexpr auto name = "example.morvane.orvalis";
};
