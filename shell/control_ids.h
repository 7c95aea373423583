// Window classes and control ids of the program's windows; the end-to-end tests find the
// windows and controls by these.
#pragma once

namespace wrax {

inline constexpr const char* kMainWindowClass = "WraxMain";
inline constexpr const char* kMainWindowCaption = "Wrax";
inline constexpr const char* kHelpWindowClass = "WraxFormatHelp";
inline constexpr const char* kHelpWindowCaption = "Wrax Format Help";

// Named after the controls they identify, in tab order.
enum ControlId : int {
    Frame1 = 101,
    Label1,
    txtPrefix,
    Label2,
    txtFormat,
    cmdFormat,
    imgQuake2,
    txtQuake2,
    cmdQuake2,
    imgQuake3,
    txtQuake3,
    cmdQuake3,
    Frame2,
    labInstructions,
    cmdReady,
    cmdAbout,
    txtHelp = 201,
};

// The notification-area icon: its id and the private message its events arrive as, with the
// mouse message that happened on the icon in lParam.
inline constexpr unsigned kTrayIconId = 1;
inline constexpr unsigned kTrayCallbackMessage = 0x8000 + 1;  // WM_APP + 1

// The refresh timer's id and interval.
inline constexpr unsigned kRefreshTimerId = 1;
inline constexpr unsigned kRefreshIntervalMs = 10000;

}  // namespace wrax
