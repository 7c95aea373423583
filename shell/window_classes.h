// The program's top-level window classes and captions; the end-to-end tests find the windows by
// them.
#pragma once

namespace wrax {

inline constexpr const char* kMainWindowClass = "WraxMain";
inline constexpr const char* kMainWindowCaption = "Wrax";
inline constexpr const char* kHelpWindowClass = "WraxFormatHelp";
inline constexpr const char* kHelpWindowCaption = "Wrax Format Help";

}  // namespace wrax
