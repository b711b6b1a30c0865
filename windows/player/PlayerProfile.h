// Where the player keeps its one setting: the application profile.
#pragma once

inline constexpr char kProfileOrganization[] = "Tavrin Digital";
inline constexpr char kProfileApplication[] = "Tavrin ZAZ Uzeraz";
inline constexpr char kProfileVolume[] = "Volume";
inline constexpr int kDefaultVolume = 70;
