/*
 * Shows the About text in a modal information box over the owner window.
 */
#include "about_box.h"

#include "texts.h"

namespace wrax {

void ShowAbout(HWND owner) {
    // The ANSI call takes the text in the system's code page.
    MessageBoxA(owner, AboutText().c_str(), "About Wrax", MB_OK | MB_ICONINFORMATION);
}

}  // namespace wrax
