// Registration of every component, record and enumeration type of the game kit, one function
// per folder.
#pragma once

namespace kestra {

void RegisterKitTypes();

void RegisterSessionTypes();
void RegisterEconomyTypes();
void RegisterAdsTypes();
void RegisterScreensTypes();
void RegisterLevelTypes();

}  // namespace kestra
