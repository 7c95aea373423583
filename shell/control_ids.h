// Control ids of the program's windows; the end-to-end tests find the controls by these.
#pragma once

namespace wrax {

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

}  // namespace wrax
