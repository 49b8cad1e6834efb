// Registration of every component, record and enumeration type of the game kit, one function
// per folder.
#pragma once

namespace kestra {

void RegisterKitTypes();

void RegisterSessionTypes();
// The session's enumeration tables alone (part of RegisterSessionTypes; registering them again
// changes nothing).
void RegisterSessionEnums();
void RegisterEconomyTypes();
void RegisterAdsTypes();
void RegisterScreensTypes();
void RegisterLevelTypes();

}  // namespace kestra
