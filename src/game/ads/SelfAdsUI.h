#pragma once
// The ad overlay template "SelfAdsUI". Start-up registers it before the ad manager is first read;
// the manager instantiates it once and attaches itself to its root.

// Registers the "SelfAdsUI" template: a canvas above every scene carrying the house-ad
// controller, two hidden banner slots (top and bottom, a tap opens the banner's link) and the
// hidden interstitial panel (a dimmed background, the picture, whose tap opens its link, and a
// close control).
void RegisterSelfAdsUI();
