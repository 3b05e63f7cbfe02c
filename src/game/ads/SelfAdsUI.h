#pragma once
// The ad overlay template "SelfAdsUI". Start-up registers it before the ad manager is first read;
// the manager instantiates it once and attaches itself to its root.

// Registers the default "SelfAdsUI" template: a root object carrying the house-ad controller.
void RegisterSelfAdsUI();
